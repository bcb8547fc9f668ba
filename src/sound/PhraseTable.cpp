#include "sound/PhraseTable.h"

#include "common/FolderPath.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace {

constexpr int kTypeColumn = 5;
constexpr int kFirstFlagColumn = 6;
constexpr int kLastFlagColumn = 17;
constexpr int kFirstModeCategory = 10;
constexpr int kOtherCategory = 21;
// Rows 1 to 3 of the recognised-word table are commands, not words.
constexpr int kFirstRecognisedWordRow = 4;

// A resource that can't be opened gives empty text, which parses to a single row of empty cells.
// FilterPhrases takes that row for the header, so the list is empty.
QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

struct Captions
{
    const char *design;
    const char *recognised; // nullptr: the design caption with both tables
    const char *robot;
};

// A caption's position is its category number, so entries may not be reordered without changing
// listedIn too.
const std::array<Captions, kPhraseCategoryCount> &captions()
{
    static const std::array<Captions, kPhraseCategoryCount> table{{
        {"呼びかけ", nullptr, nullptr},
        {"ロボのこと", nullptr, nullptr},
        {"日常会話", nullptr, nullptr},
        {"特別な日", nullptr, nullptr},
        {"天気", "天気", "歌/天気"},
        {"ロボット", "ロボット", "ロボット/状態"},
        {"アクション", "アクション", "誕生/アクション"},
        {"遊び", nullptr, nullptr},
        {"お手伝い", nullptr, nullptr},
        {"状態", "状態", "英語"},
        {"サッカー", nullptr, nullptr},
        {"旗上げ", nullptr, nullptr},
        {"クイズ", nullptr, nullptr},
        {"ロボ危機一髪", nullptr, nullptr},
        {"じゃんけん", nullptr, nullptr},
        {"タイマー", nullptr, nullptr},
        {"ふりかけ/お掃除", "ふりかけ/お掃除", "誕生"},
        {"留守番", nullptr, nullptr},
        {"テレビ操作", nullptr, nullptr},
        {"伝言", nullptr, nullptr},
        {"お掃除", "直接命令", "おそうじ"},
        {"その他", "その他", "プレイリスト"},
        {"すべて", nullptr, nullptr},
    }};
    return table;
}

bool listedIn(const QStringList &row, int category)
{
    // The type cell counts from 1 and categories from 0: type "3" belongs to category 2.
    if (category >= 0 && category < kFirstModeCategory)
        return row[kTypeColumn] == QString::number(category + 1);
    // Categories 10 to 20 read the flag columns 7 to 17, so category 12 looks at column 9. A row
    // with several flags set is listed in several categories.
    if (category >= kFirstModeCategory && category < kOtherCategory)
        return row[category - 3] == u"1";
    if (category == kOtherCategory) {
        if (!row[kTypeColumn].isEmpty())
            return false;
        // Column 6 counts here as well, although the mapping above starts at column 7.
        for (int column = kFirstFlagColumn; column <= kLastFlagColumn; ++column)
            if (row[column] == u"1")
                return false;
        return true;
    }
    return category == kAllPhrasesCategory;
}

} // namespace

PhraseTable ParsePhraseTable(const QString &text)
{
    // CR LF stands first in the pattern so that it counts as one line end, not two with an empty
    // line between. Empty lines are kept as rows, so row numbers equal line numbers.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    PhraseTable table;
    for (const QString &line : text.split(lineEnd)) {
        QStringList cells = line.split(u',');
        cells.resize(kPhraseColumnCount);
        table << cells;
    }
    return table;
}

namespace {
QString sRecognisedWordsStandIn;
QString sRobotPhrasesStandIn;
} // namespace

QString kRecogWordTable()
{
    if (!sRecognisedWordsStandIn.isEmpty())
        return sRecognisedWordsStandIn;
    return resourceText(QStringLiteral(":/tables/RecogWordTable.csv"));
}

QString kVoiceTable()
{
    if (!sRobotPhrasesStandIn.isEmpty())
        return sRobotPhrasesStandIn;
    return resourceText(QStringLiteral(":/tables/VoiceTable.csv"));
}

void ReplacePhraseTablesForTests(const QString &recognisedWords, const QString &robotPhrases)
{
    sRecognisedWordsStandIn = recognisedWords;
    sRobotPhrasesStandIn = robotPhrases;
}

QList<PhraseRow> FilterPhrases(const PhraseTable &table, int tableKind, int category)
{
    QList<PhraseRow> rows;
    const qsizetype first =
        (category == kAllPhrasesCategory && tableKind == kRecognisedWords) ? kFirstRecognisedWordRow : 1;
    for (qsizetype i = first; i < table.size(); ++i) {
        const QStringList &row = table[i];
        // The size test keeps listedIn within the row for tables that were not built by
        // ParsePhraseTable.
        if (row.size() >= kPhraseColumnCount && listedIn(row, category))
            rows << PhraseRow{row[0], row[2]};
    }
    return rows;
}

QString PhraseCategoryCaption(int category, int tableKind)
{
    if (category < 0 || category >= kPhraseCategoryCount)
        return {};
    const Captions &c = captions()[size_t(category)];
    const char *text = c.design;
    // Without a second caption, or with a negative table kind, the design caption stands. Category
    // 9 thus gives 状態 for kind -1 or 0 and 英語 for kind 1.
    if (c.recognised && tableKind >= 0)
        text = tableKind == kRecognisedWords ? c.recognised : c.robot;
    return QString::fromUtf8(text);
}

QString PhraseSoundFolder(const QString &cardRoot, int tableKind)
{
    QStringList parts{QStringLiteral("voice")};
    if (tableKind == kRecognisedWords)
        parts << QStringLiteral("Ninshiki");
    const QString folder = ResolveBelowFolder(cardRoot, parts);
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString ResolvePhraseSound(const QString &soundFolder, const QString &soundName)
{
    return ResolveBelowFolder(soundFolder, soundName.split(u'\\'));
}
