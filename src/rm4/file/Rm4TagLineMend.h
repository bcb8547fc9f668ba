#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A block's tag line whose marks a card damaged (its start, an attribute's
// name or quotes, its close), every value still standing: the marks are
// written anew and the values kept, so a block keeps its name, type, place
// and arrows.
namespace Rm4TagLineMend {

// The tag line with the one mark one edit off written anew; nullopt where
// no mark, or more than one, is off, or a value is.
std::optional<QByteArray> RepairedTagLine(QByteArrayView line);
// The same, telling whether the line reads whole as it stands.
std::optional<QByteArray> RepairedTagLineTellingWhole(QByteArrayView line, bool &readsWhole);

// The same where two marks are each one edit off, or one attribute's mark
// two edits off, its quotes standing, or one mark one edit off beside a
// value damaged inside its quotes (kept as it stands), and no one mark one
// edit off makes the line whole: a card's two damages in one line. Weighed
// only after a line read with one mark, or split by a line end, is ruled out.
std::optional<QByteArray> RepairedTagLineOfTwoDamages(QByteArrayView line);

} // namespace Rm4TagLineMend
