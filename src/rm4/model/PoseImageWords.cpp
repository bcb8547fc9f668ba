#include "rm4/model/PoseImageWords.h"

#include "rm4/model/DamagedHexWord.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

struct Token
{
    qsizetype at = 0;
    qsizetype length = 0;
    // A word of a token the comma after it was lost from.
    bool commaLost = false;
};

// A token that is written words run together, each after the one before or
// one byte (a comma's replacement) after it: those words; else the token.
void AddToken(QStringView text, Token token, std::vector<Token> &tokens)
{
    const QStringView bytes = text.sliced(token.at, token.length);
    // Most tokens are one word or shorter than two.
    if (bytes.size() < 12) {
        tokens.push_back(token);
        return;
    }
    std::vector<Token> words;
    qsizetype at = 0;
    while (at < bytes.size() && IsWrittenHexWord(bytes.sliced(at, std::min<qsizetype>(6, bytes.size() - at)))) {
        words.push_back({token.at + at, 6, true});
        at += 6;
        if (at < bytes.size() && !IsWrittenHexWord(bytes.sliced(at, std::min<qsizetype>(6, bytes.size() - at))))
            ++at;
    }
    if (words.size() >= 2 && at == bytes.size()) {
        words.back().commaLost = false;
        tokens.insert(tokens.end(), words.begin(), words.end());
    }
    else
        tokens.push_back(token);
}

struct Line
{
    std::vector<Token> tokens;
    // How many of the file's lines it was written as.
    int written = 0;
};

} // namespace

bool PoseImageWords::ReadAsWritten()
{
    // Every POSE of every program is read, nearly all of them as a writer
    // wrote them: words standing whole, each line but the last as long as
    // the first and ended by its comma, CR LF between the lines. Those are
    // read in place, in one pass; anything else takes the careful reading.
    const QStringView text(mText);
    mWords.reserve(128);
    qsizetype wordsALine = -1, inLine = 0;
    bool afterWord = false, lineEndedByComma = false, ended = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t') {
            ++i;
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            i += 2;
            if (inLine == 0)
                continue;
            if (!lineEndedByComma)
                ended = true;
            else if (wordsALine < 0)
                wordsALine = inLine;
            else if (inLine != wordsALine)
                return false;
            inLine = 0;
        } else if (c == u',') {
            if (!afterWord)
                return false;
            afterWord = false;
            lineEndedByComma = true;
            ++i;
        } else {
            if (afterWord || ended || i + 6 > text.size() || !IsWrittenHexWord(text.sliced(i, 6)))
                return false;
            mWords.emplace_back(i, 6);
            i += 6;
            afterWord = true;
            lineEndedByComma = false;
            ++inLine;
        }
    }
    return true;
}

PoseImageWords::PoseImageWords(QString text) : mText(std::move(text))
{
    if (ReadAsWritten())
        return;
    mWords.clear();
    const QString image = std::move(mText);
    mText.clear();
    // Blanks and TABs are no part of a word; a line end is no part of one
    // either, but a line that does not end with its comma runs on into the
    // next (a word broken by a line end).
    mText.reserve(image.size());
    std::vector<Line> lines(1);
    bool lineHeld = false;
    qsizetype tokenStart = 0;
    const auto endToken = [&](bool keepEmpty) {
        const qsizetype length = mText.size() - tokenStart;
        if (length > 0 || keepEmpty)
            AddToken(mText, {tokenStart, length}, lines.back().tokens);
        tokenStart = mText.size();
    };
    for (qsizetype i = 0; i < image.size(); ++i) {
        const QChar c = image[i];
        if (c == u' ' || c == u'\t')
            continue;
        // Only CR LF ends a line, as both writers end one: a lone CR or LF
        // is a damaged byte, which stands for no word.
        if (c == u'\r' && i + 1 < image.size() && image[i + 1] == u'\n') {
            ++i;
            if (lineHeld) {
                ++lines.back().written;
                lineHeld = false;
                // The line ended with its comma: the next one is a line of
                // its own.
                if (mText.size() == tokenStart && !lines.back().tokens.empty())
                    lines.emplace_back();
            }
            continue;
        }
        if (c == u'\r' || c == u'\n')
            continue;
        lineHeld = true;
        if (c == u',') {
            endToken(true);
            continue;
        }
        mText += c;
    }
    endToken(false);
    if (lineHeld)
        ++lines.back().written;
    if (lines.back().tokens.empty())
        lines.pop_back();

    // The words a line most lines hold; each line's place follows from it.
    std::map<qsizetype, int> perLine;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].written == 1)
            ++perLine[qsizetype(lines[k].tokens.size())];
    }
    qsizetype wordsALine = 0;
    int agreeing = 0;
    for (const auto &[count, lineCount] : perLine) {
        if (lineCount > agreeing) {
            wordsALine = count;
            agreeing = lineCount;
        }
    }
    bool oneLineOff = false;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        oneLineOff = oneLineOff || qsizetype(lines[k].tokens.size()) % std::max<qsizetype>(1, wordsALine) != 0;
    const bool anchored = agreeing >= 2 && oneLineOff;

    // A line a word short or over keeps its place, and so do the pieces of
    // a line a damaged byte broke in two: they fill so many lines' places
    // as they make up. A whole line never joins such pieces.
    std::size_t groupStart = 0;
    qsizetype group = 0;
    const auto closeGroup = [&] {
        const qsizetype places = wordsALine * std::max<qsizetype>(1, (group + wordsALine / 2) / wordsALine);
        if (places != group)
            mMends.push_back({group < places ? Mend::Kind::LineShort : Mend::Kind::LineLong, int(groupStart) + 1});
        mWords.resize(groupStart + std::size_t(places), {-1, 0});
        group = 0;
    };
    // A line end put into a line breaks it in two pieces, the second a line
    // of its own: it completes the first, before any line after it.
    const auto NextCompletes = [&](std::size_t k, qsizetype group) {
        if (k + 2 >= lines.size())
            return false;
        const qsizetype next = qsizetype(lines[k + 1].tokens.size());
        return next < wordsALine && (group + next) % wordsALine == 0;
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<Token> &tokens = lines[k].tokens;
        const qsizetype held = qsizetype(tokens.size());
        const bool last = k + 1 == lines.size();
        if (anchored && !last && group > 0 && held % wordsALine == 0)
            closeGroup();
        if (group == 0)
            groupStart = mWords.size();
        for (const Token &token : tokens) {
            if (token.commaLost)
                mMends.push_back({Mend::Kind::CommaPutBack, int(mWords.size()) + 1});
            mWords.emplace_back(token.at, token.length);
        }
        group += held;
        if (anchored && !last && (group % wordsALine == 0 || (group >= wordsALine - 1 && !NextCompletes(k, group))))
            closeGroup();
    }
}

QStringView PoseImageWords::At(int place) const
{
    if (place < 1 || std::size_t(place) > mWords.size() || mWords[std::size_t(place - 1)].first < 0)
        return {};
    const auto &[at, length] = mWords[std::size_t(place - 1)];
    return QStringView(mText).sliced(at, length);
}
