/*
 * Answers path queries over a tree of nodes and gives the means to build one. GetObject does the
 * walk; GetNode, GetNodeList and GetValue run it and keep the answer only when it is of their
 * kind. Nodes and lists come back as pointers into the tree, so they hold only while the tree
 * lives and is not altered, whereas GetValue returns a copy.
 */
#include "data/XMLNode.h"

#include <utility>

#include "engine/Json.h"

namespace game {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

int XMLNodeList::Push(XMLNode node) {
    nodes.push_back(std::move(node));
    return Count();
}

std::optional<XMLNode> XMLNodeList::Pop() {
    if (nodes.empty()) return std::nullopt;
    std::optional<XMLNode> last(std::move(nodes.back()));
    nodes.pop_back();
    return last;
}

const XMLNode* XMLNodeList::At(long long index) const {
    // Compared as signed numbers, so -1 is refused here rather than turned into a huge position by
    // the cast below.
    if (index < 0 || index >= static_cast<long long>(nodes.size())) return nullptr;
    return &nodes[static_cast<size_t>(index)];
}

const XMLNode::Value* XMLNode::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

XMLNodeList& XMLNode::ListAt(const std::string& key) {
    Value& value = values[key];
    if (!std::holds_alternative<XMLNodeList>(value)) value = XMLNodeList{};
    return std::get<XMLNodeList>(value);
}

void XMLNode::AppendText(std::string_view text) {
    // A new key starts as an empty string, the variant's first alternative, so the first text of a
    // bare node takes the append branch too.
    Value& value = values["_text"];
    if (std::string* existing = std::get_if<std::string>(&value))
        existing->append(text);
    else
        value = std::string(text);
}

// For "table>0>StrIndex" the key "table" sets list, "0" moves node to the first element there and
// clears list, and "StrIndex" sets list again. The parts then run out, so the answer is that list.
XMLNode::Object XMLNode::GetObject(std::string_view path) const {
    const XMLNode* node = this;
    const XMLNodeList* list = nullptr;  // set after a key that gave a list
    size_t start = 0;
    while (true) {
        const size_t end = path.find('>', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        if (list) {
            const auto index = engine::json::TryParseInt64(part);
            node = index ? list->At(*index) : nullptr;
            if (!node) return std::monostate{};
            list = nullptr;
        } else {
            const Value* value = node->Find(part);
            if (!value) return std::monostate{};
            if (const auto* text = std::get_if<std::string>(value)) return text;
            if (const auto* flag = std::get_if<bool>(value)) return *flag;
            list = &std::get<XMLNodeList>(*value);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (list) return list;
    return node;
}

const XMLNode* XMLNode::GetNode(std::string_view path) const {
    const Object answer = GetObject(path);
    const auto* node = std::get_if<const XMLNode*>(&answer);
    return node ? *node : nullptr;
}

const XMLNodeList* XMLNode::GetNodeList(std::string_view path) const {
    const Object answer = GetObject(path);
    const auto* list = std::get_if<const XMLNodeList*>(&answer);
    return list ? *list : nullptr;
}

std::optional<std::string> XMLNode::GetValue(std::string_view path) const {
    const Object answer = GetObject(path);
    const auto* text = std::get_if<const std::string*>(&answer);
    if (!text) return std::nullopt;
    return std::string(Trim(**text));
}

}  // namespace game
