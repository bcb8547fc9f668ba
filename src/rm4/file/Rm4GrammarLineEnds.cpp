// The line-end measures.

#include "rm4/file/Rm4GrammarLineEnds.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace Rm4Grammar {

Measured Measure(QByteArrayView stretch, bool insideALine, bool textMode)
{
    Measured m;
    // The line ends nearly every line has, and the empty lines of a gap or
    // a comment: CR LF alone.
    qsizetype crLfs = 0;
    while (2 * crLfs + 1 < stretch.size() && stretch[2 * crLfs] == '\r' && stretch[2 * crLfs + 1] == '\n')
        ++crLfs;
    if (2 * crLfs == stretch.size()) {
        m += Bounds{crLfs, crLfs, crLfs, 2 * crLfs, 2 * crLfs, 2 * crLfs};
        m.units = m.withLf = crLfs;
        return m;
    }
    // One lone CR or LF, or CRs before an LF: what nearly every damaged line
    // end is, measured as the units below measure it, without listing them.
    qsizetype leadingCrs = 0;
    while (leadingCrs < stretch.size() && stretch[leadingCrs] == '\r')
        ++leadingCrs;
    const bool oneUnit = stretch.size() == 1 || (leadingCrs + 1 == stretch.size() && stretch.back() == '\n');
    if (oneUnit && !(leadingCrs == 1 && stretch.size() == 2)) {
        m.units = 1;
        m.plain = false;
        if (stretch.size() == 1) {
            const qsizetype inserted = insideALine ? 0 : 1;
            m.lone = 1;
            m += Bounds{inserted, 1, 1, inserted, 1, 2};
        } else {
            m.withLf = 1;
            m.extraCrs = leadingCrs - 1;
            m += Bounds{1, 1, textMode ? 1 : leadingCrs, 2, 2, textMode ? leadingCrs + 1 : 2 * leadingCrs};
        }
        return m;
    }
    struct Unit
    {
        qsizetype crs = 0;
        bool lf = false;
    };
    QVarLengthArray<Unit, 8> units;
    for (qsizetype i = 0; i < stretch.size();) {
        Unit unit;
        while (i < stretch.size() && stretch[i] == '\r') {
            ++unit.crs;
            ++i;
        }
        if (i < stretch.size()) {
            unit.lf = true;
            ++i;
            units.append(unit);
        } else {
            // Lone CRs, one unit each.
            for (qsizetype cr = 0; cr < unit.crs; ++cr)
                units.append(Unit{1, false});
        }
    }
    bool hasCrLf = false;
    for (const Unit &unit : units)
        hasCrLf = hasCrLf || (unit.lf && unit.crs == 1);
    m.units = units.size();
    for (const Unit &unit : units) {
        const bool lone = !unit.lf || unit.crs == 0;
        m.lone += lone ? 1 : 0;
        m.withLf += lone ? 0 : 1;
        // Each as {fewest, fewestKept, most, shortest, shortestKept, longest}.
        if (unit.lf && unit.crs == 1) {
            m += Bounds{1, 1, 1, 2, 2, 2};
        } else if (!lone) {
            // CRs put before an LF, or line ends cut to lone CRs above it.
            m.plain = false;
            m.extraCrs += unit.crs - 1;
            m += Bounds{1, 1, textMode ? 1 : unit.crs, 2, 2, textMode ? unit.crs + 1 : 2 * unit.crs};
        } else {
            // A cut line end, a byte a card put in place of another, or
            // one it inserted beside a line end or inside a line.
            m.plain = false;
            const qsizetype inserted = hasCrLf || (insideALine && units.size() == 1) ? 0 : 1;
            m += Bounds{inserted, 1, 1, inserted, 1, 2};
        }
    }
    if (!hasCrLf) {
        // Two lone CRs, or two lone LFs, side by side may be one CR LF a card
        // changed a byte of: one line end. Read as two, a comment's line
        // before an opening line would set that line apart as a section.
        for (qsizetype k = 0; k + 1 < units.size(); ++k) {
            const Unit &first = units.at(k);
            const Unit &second = units.at(k + 1);
            const bool loneCrs = !first.lf && !second.lf;
            const bool loneLfs = first.lf && first.crs == 0 && second.lf && second.crs == 0;
            if (loneCrs || loneLfs) {
                --m.fewest;
                --m.fewestKept;
                ++k;
            }
        }
    }
    m.endsInLoneCrAfterCrLf = units.size() >= 2 && !units.last().lf && units.at(units.size() - 2).lf
                              && units.at(units.size() - 2).crs == 1;
    return m;
}

bool InsideALine(QByteArrayView text, qsizetype from, qsizetype to)
{
    if (from == 0 || to >= text.size())
        return false;
    return text[from - 1] != '>' && text[to] != '<' && text[to] != '\t';
}

bool HasPlainCrLf(QByteArrayView text)
{
    for (qsizetype at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
        if (at == 0 || text[at - 1] != '\r')
            return true;
    }
    return false;
}

qsizetype DamagedBytes(QByteArrayView stretch, qsizetype lineEnds)
{
    QByteArray written;
    for (qsizetype n = 0; n < lineEnds; ++n)
        written += LineEnd;
    std::vector<qsizetype> previous(std::size_t(written.size() + 1)), current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = qsizetype(j);
    for (qsizetype i = 1; i <= stretch.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= written.size(); ++j) {
            const std::size_t k = std::size_t(j);
            current[k] = std::min({previous[k] + 1, current[k - 1] + 1,
                                   previous[k - 1] + (stretch[i - 1] == written[j - 1] ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

qsizetype Damage::LineEndsFor(qsizetype bytes) const
{
    if (kind != Kind::LineEnds)
        return 0;
    if (keepsCr)
        return fewest;
    // A byte the editor held that was no line end (a card put a CR or LF in
    // its place) is written as a line end; only a byte it never held is
    // taken out.
    const qsizetype least = bytes >= shortestKept ? std::min(fewestKept, most) : fewest;
    return std::clamp<qsizetype>(bytes / 2, least, most);
}

} // namespace Rm4Grammar
