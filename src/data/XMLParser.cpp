/*
 * Builds the node tree in one pass, a character at a time. Step uses the mode flags to decide
 * whether a character belongs to a declaration, comment, character-data section, tag or text. Text
 * gathers in text_ until the next tag's name ends; EndName then puts it into the current element
 * and opens a child or closes the element. Attributes go to the element just opened, and current_
 * with the stack open_ keeps the place in the tree.
 */
#include "data/XMLParser.h"

#include <string>
#include <vector>

namespace game {
namespace {

constexpr std::string_view kCDataStart = "<![CDATA[";

// One pass over the text. Node pointers stay valid while they are held: a
// list only grows under the current node, and no pointer into the current
// node's own lists is kept.
class Reader {
public:
    // current_ points at a member, so a Reader must not be copied or moved once made.
    explicit Reader(std::string_view s) : s_(s) { current_ = &root_; root_.values["_text"] = std::string(); }

    XMLNode Run() {
        for (i_ = 0; i_ < s_.size(); ++i_) Step();
        return std::move(root_);
    }

private:
    using P = XMLParser;

    // Past the end it gives '~', which no test here looks for, so looking ahead needs no bounds
    // check of its own.
    char At(size_t i) const { return i < s_.size() ? s_[i] : '~'; }

    void Step() {
        const char c = s_[i_];
        const char n = At(i_ + 1);
        const char m = At(i_ + 2);
        const char p = i_ > 0 ? s_[i_ - 1] : '~';
        if (inDeclaration_) {
            if (c == P::QMARK && n == P::GT) {
                inDeclaration_ = false;
                ++i_;
            }
            return;
        }
        if (!quoted_ && c == P::LT && n == P::QMARK) {
            inDeclaration_ = true;
            return;
        }
        if (inComment_) {
            if (p == P::DASH && c == P::DASH && n == P::GT) {
                inComment_ = false;
                ++i_;
            }
            return;
        }
        if (!quoted_ && c == P::LT && n == P::EXCLAMATION) {
            if (s_.size() - i_ > kCDataStart.size() && s_.substr(i_, kCDataStart.size()) == kCDataStart) {
                inCData_ = true;
                // Leaves i_ on the marker's last character, since Run adds one more: a section
                // that starts at 10 sets i_ to 18, and its contents are read from 19.
                i_ += kCDataStart.size() - 1;
            } else {
                inComment_ = true;
            }
            return;
        }
        if (inCData_) {
            if (c == P::SQR && n == P::SQR && m == P::GT) {
                inCData_ = false;
                i_ += 2;
            } else {
                text_ += c;
            }
            return;
        }
        if (inTag_) {
            if (gatheringName_)
                TagName(c, n);
            else
                Attributes(c, n);
            return;
        }
        if (c == P::LT) {
            inTag_ = true;
            gatheringName_ = true;
            name_.clear();
        } else {
            text_ += c;
        }
    }

    void TagName(char c, char n) {
        if (c == P::SPACE) {
            gatheringName_ = false;
            EndName();
        } else if (c == P::GT) {
            gatheringName_ = false;
            inTag_ = false;
            EndName();
        } else if (c == P::SLASH && n == P::GT && !name_.empty() && name_[0] != P::SLASH) {
            // "<b/>" closes itself as "<b />" does.
            gatheringName_ = false;
            inTag_ = false;
            EndName();
            Close();
            ++i_;
        } else {
            name_ += c;
        }
    }

    void EndName() {
        // Text read so far belongs to the element that was current before this tag, so it is
        // stored before current_ changes: in "<a>x<b>y</b>z</a>" the text of a is "xz" and that of
        // b is "y".
        FlushText();
        if (!name_.empty() && name_[0] == P::SLASH) {
            Close();
            name_.clear();
            attrName_.clear();
            attrValue_.clear();
            return;
        }
        XMLNode child;
        // Makes an element without content answer an empty text, where a missing element answers
        // nothing.
        child.values["_text"] = std::string();
        child.values["_name"] = name_;
        XMLNodeList& list = current_->ListAt(name_);
        list.Push(std::move(child));
        open_.push_back(current_);
        // Taken after the push, since only the stored node lasts and a push can move the list's
        // nodes.
        current_ = &list.nodes.back();
        name_.clear();
    }

    // A closing tag with nothing open leaves the root current.
    void Close() {
        if (open_.empty()) return;
        current_ = open_.back();
        open_.pop_back();
    }

    // The end of the tag counts only outside quotes, so a value may hold '>' or "/>". For k="a b"
    // the k starts a name, '=' turns to the value, the first quote sets quoted_, which keeps the
    // space, and the second stores "a b" under "@k".
    void Attributes(char c, char n) {
        if (!quoted_ && c == P::SLASH && n == P::GT) {
            // Stored before Close, which makes the parent current.
            StorePending(true);
            Close();
            ++i_;
            inTag_ = false;
            return;
        }
        if (!quoted_ && c == P::GT) {
            StorePending(false);
            inTag_ = false;
            return;
        }
        if (gatheringAttrName_) {
            if (c == P::SPACE || c == P::EQUALS) {
                gatheringAttrName_ = false;
                gatheringAttrValue_ = true;
            } else {
                attrName_ += c;
            }
            return;
        }
        if (gatheringAttrValue_) {
            if (c == P::QUOTE || c == P::QUOTE2) {
                if (quoted_) {
                    quoted_ = false;
                    Store(false);
                } else {
                    quoted_ = true;
                }
            } else if (quoted_) {
                attrValue_ += c;
            } else if (c == P::SPACE) {
                Store(false);
            }
            return;
        }
        if (c != P::SPACE) {
            gatheringAttrName_ = true;
            attrName_.assign(1, c);
            attrValue_.clear();
        }
    }

    // An attribute still being gathered when the tag ends.
    void StorePending(bool selfClosed) {
        if (!attrName_.empty()) Store(selfClosed);
        gatheringAttrName_ = gatheringAttrValue_ = quoted_ = false;
    }

    // A valueless attribute of a self-closed element reads as true.
    void Store(bool selfClosed) {
        if (!attrName_.empty()) {
            XMLNode::Value value = attrValue_;
            // In "<e f/>" f becomes true, in "<e f>" an empty text. With f="" the closing quote
            // has already stored an empty text, so that one stays a text.
            if (selfClosed && attrValue_.empty()) value = true;
            current_->values["@" + attrName_] = std::move(value);
        }
        attrName_.clear();
        attrValue_.clear();
        gatheringAttrName_ = gatheringAttrValue_ = false;
    }

    void FlushText() {
        if (text_.empty()) return;
        current_->AppendText(text_);
        text_.clear();
    }

    std::string_view s_;
    size_t i_ = 0;
    XMLNode root_;
    XMLNode* current_ = nullptr;
    // The ancestors of current_, innermost last.
    std::vector<XMLNode*> open_;
    std::string text_, name_, attrName_, attrValue_;
    bool inDeclaration_ = false, inComment_ = false, inCData_ = false, inTag_ = false;
    bool gatheringName_ = false, gatheringAttrName_ = false, gatheringAttrValue_ = false, quoted_ = false;
};

}  // namespace

XMLNode XMLParser::Parse(std::string_view content) { return Reader(content).Run(); }

}  // namespace game
