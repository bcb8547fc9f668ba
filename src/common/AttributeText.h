#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What a text the user types may hold when it becomes an attribute value of
// a robot file (a block name, a comment, a file name): no double quote,
// which would end the value, and nothing Shift-JIS cannot write, which the
// file would hold as "?". The RM4 editor and the motion export both refuse
// such a text rather than write something the user never typed.
namespace AttributeText {

// A name or a file name is one line: a line break, a TAB or any other
// control character in it is refused too. A comment may hold lines.
enum class Lines { One, Many };

// Adds to `refused` the characters of the text that the file cannot hold,
// each once, in the order they first appear (a surrogate pair is one
// character). Nothing is added when the text can be written as it stands.
void CollectRefused(QStringView text, QStringList &refused, Lines lines = Lines::Many);
QStringList Refused(QStringView text, Lines lines = Lines::Many);

// The one message that refuses them, naming each; a control character is
// named by its code ("U+000A"), as it has no glyph to show.
QString RefusalMessage(const QStringList &refused);

} // namespace AttributeText
