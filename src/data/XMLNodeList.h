#pragma once
// The child elements of one name under an XML node, in document order.
#include <optional>
#include <vector>

namespace game {

class XMLNode;

class XMLNodeList {
public:
    // Appends the node; the new count.
    int Push(XMLNode node);
    // Removes and gives the last node; none when the list is empty.
    std::optional<XMLNode> Pop();

    int Count() const { return static_cast<int>(nodes.size()); }
    // The node at that position; none past either end.
    const XMLNode* At(long long index) const;

    std::vector<XMLNode> nodes;
};

}  // namespace game
