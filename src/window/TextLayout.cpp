/*
 * Turns styled text runs into lines of positioned pieces, breaking them at newlines and, when the
 * wrap width is above zero, wherever the next word would overflow. Tokenize cuts the runs into
 * words, blank stretches and newlines, and Lay feeds these in order to a Builder. The Builder
 * holds blanks back until a word follows, so blanks at the end of a line add no width. Its cursor
 * x_ and the last line of block_ are the shared state that its steps advance. Done must come last,
 * because it closes the open line, sums up the block and moves it out.
 */
#include "window/TextLayout.h"

#include <algorithm>

namespace window {
namespace {

enum class TokenKind { Word, Space, Newline };
struct Token {
    TokenKind kind;
    size_t run;
    std::string text;
};

// A token never spans two runs, since each has a single style to measure with. A word whose
// letters change style midway therefore becomes two tokens, and a line can break between them.
std::vector<Token> Tokenize(const std::vector<engine::TextRun>& runs) {
    std::vector<Token> out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({TokenKind::Newline, r, {}});
                ++i;
                continue;
            }
            bool space = s[i] == ' ' || s[i] == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            out.push_back({space ? TokenKind::Space : TokenKind::Word, r, s.substr(i, j - i)});
            i = j;
        }
    }
    return out;
}

// Sequence length judged from the lead byte alone: 0xE2 gives 3. A stray continuation byte (0x80
// to 0xBF) counts as 1, so the caller still moves forward.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

class Builder {
public:
    Builder(const std::vector<engine::TextRun>& runs, float wrap, float spacing, const TextMetrics& m)
        : runs_(runs), wrap_(wrap), spacing_(spacing), m_(m) {
        // line() takes the last element, so there must be one line from the start, even for empty
        // input.
        block_.lines.emplace_back();
    }

    float Width(size_t run, std::string_view text) const {
        const engine::TextRun& r = runs_[run];
        return static_cast<float>(m_.Width(text, r.size, r.bold, r.italic));
    }

    void Newline(size_t run) {
        Finish(run);
        block_.lines.emplace_back();
        pendingSpace_.clear();
    }

    void Space(size_t run, const std::string& text) {
        if (wrappedStart_) return;  // a wrapped line does not begin with the space it broke at
        pendingSpace_.push_back({run, text, 0, Width(run, text)});
    }

    void Word(size_t run, const std::string& text) {
        float w = Width(run, text);
        float spaces = 0;
        for (const TextPiece& p : pendingSpace_) spaces += p.width;
        // With a wrap width of 100, x_ at 60, a blank of 5 and a word of 40, the sum of 105 forces
        // a break; the blank is dropped and the word starts at 0. A sum of exactly 100 still fits.
        if (Wraps() && !line().pieces.empty() && x_ + spaces + w > wrap_) Break(run);
        if (Wraps() && w > wrap_) {
            LongWord(run, text);
            return;
        }
        for (const TextPiece& p : pendingSpace_) Append(p.run, p.text, p.width);
        pendingSpace_.clear();
        Append(run, text, w);
    }

    TextBlock Done() {
        Finish(runs_.empty() ? 0 : runs_.size() - 1);
        for (const TextLine& l : block_.lines) {
            block_.width = std::max(block_.width, l.width);
            block_.height += l.height;
        }
        return std::move(block_);
    }

private:
    bool Wraps() const { return wrap_ > 0; }
    TextLine& line() { return block_.lines.back(); }

    void Break(size_t run) {
        Finish(run);
        block_.lines.emplace_back();
        pendingSpace_.clear();
        wrappedStart_ = true;
    }

    // Character by character, as many as fit on each line.
    void LongWord(size_t run, const std::string& text) {
        // Blanks still pending here are leading ones: had the line held pieces, Word would have
        // broken it and cleared them.
        for (const TextPiece& p : pendingSpace_) Append(p.run, p.text, p.width);
        pendingSpace_.clear();
        size_t i = 0;
        while (i < text.size()) {
            // The clamp keeps a sequence cut off at the end of the text within bounds.
            size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
            std::string ch = text.substr(i, n);
            float w = Width(run, ch);
            // An empty line takes the character even if it is wider than the wrap width; otherwise
            // no line could ever hold it.
            if (!line().pieces.empty() && x_ + w > wrap_) Break(run);
            Append(run, ch, w);
            i += n;
        }
    }

    void Append(size_t run, const std::string& text, float w) {
        TextLine& l = line();
        // Neighbouring text of the same run joins one piece, which keeps its starting x and only
        // gains width.
        if (!l.pieces.empty() && l.pieces.back().run == run) {
            l.pieces.back().text += text;
            l.pieces.back().width += w;
        } else {
            l.pieces.push_back({run, text, x_, w});
        }
        x_ += w;
        l.width = x_;
        wrappedStart_ = false;
        Grow(run);
    }

    void Grow(size_t run) {
        // Done passes 0 when there are no runs, so this check leaves that lone line at height 0.
        if (run >= runs_.size()) return;
        const engine::TextRun& r = runs_[run];
        // The tallest run on a line sets its height.
        line().height = std::max(line().height, static_cast<float>(m_.LineHeight(r.size, r.bold, r.italic)) * spacing_);
    }

    void Finish(size_t run) {
        if (line().height <= 0) Grow(run);  // an empty line is as high as the text around it
        x_ = 0;
    }

    const std::vector<engine::TextRun>& runs_;
    float wrap_;
    float spacing_;
    const TextMetrics& m_;
    TextBlock block_;
    std::vector<TextPiece> pendingSpace_;
    float x_ = 0;
    bool wrappedStart_ = false;
};

}  // namespace

TextBlock TextLayout::Lay(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
                          const TextMetrics& metrics) {
    Builder b(runs, wrapWidth, lineSpacing > 0 ? lineSpacing : 1.f, metrics);
    for (const Token& t : Tokenize(runs)) {
        switch (t.kind) {
            case TokenKind::Newline: b.Newline(t.run); break;
            case TokenKind::Space: b.Space(t.run, t.text); break;
            case TokenKind::Word: b.Word(t.run, t.text); break;
        }
    }
    return b.Done();
}

}  // namespace window
