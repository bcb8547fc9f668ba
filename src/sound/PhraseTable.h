#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The voice player's two built-in phrase tables and their categories. A table
// is text with one record per line, fields split at ","; line 0 names the
// columns. Column 0 is the phrase, 2 the sound's file name below the table's
// sound folder ("\" between folder names), 5 the type, 6 to 17 flags.

inline constexpr int kPhraseColumnCount = 18;
inline constexpr int kPhraseCategoryCount = 23;
inline constexpr int kAllPhrasesCategory = 22;

// Which table: the words the robot recognises, or the phrases it speaks.
// Any table index other than 0 means the robot's phrases.
enum PhraseTableKind { kRecognisedWords = 0, kRobotPhrases = 1 };

// Rows of 18 cells each, row 0 the header.
using PhraseTable = QList<QStringList>;

// Splits text into lines (CR LF, CR or LF) and each line into exactly 18
// cells: a missing field is empty, fields past the 18th are ignored.
PhraseTable ParsePhraseTable(const QString &text);

// The built-in tables, as shipped in the program's resources, unless a test
// has put other texts in their place.
QString kRecogWordTable();
QString kVoiceTable();
// Non-empty texts stand in for the built-in tables; empty ones restore them.
void ReplacePhraseTablesForTests(const QString &recognisedWords, const QString &robotPhrases);

// One listed row: the text shown and the sound file name it carries.
struct PhraseRow
{
    QString text;
    QString soundName;
    bool operator==(const PhraseRow &) const = default;
};

// The rows of table that category lists, in table order, the header never.
// Cells are compared whole: a type "10" row is in category 9, not 0, and a
// flag cell holding a space is neither "1" nor empty. The recognised-word
// table's rows 1 to 3 are commands, left out of the all-rows category.
QList<PhraseRow> FilterPhrases(const PhraseTable &table, int tableKind, int category);

// The caption of a category button with the given table shown; seven
// captions differ between the tables. A table kind below 0 gives the caption
// the window is designed with, before any table is shown.
QString PhraseCategoryCaption(int category, int tableKind);

// The card folder that holds the sounds of a table: "voice/Ninshiki" or
// "voice" below the card root; empty when the card root is empty or the
// folder is missing.
QString PhraseSoundFolder(const QString &cardRoot, int tableKind);

// The native path of a row's sound below its table's sound folder, walking
// the "\"-separated parts; empty when a part is missing or would step out.
QString ResolvePhraseSound(const QString &soundFolder, const QString &soundName);
