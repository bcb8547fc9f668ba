#pragma once

#include <QByteArray>
#include <QString>

class MEditClass;

// How the document holds a block's text, shared by its load and its
// layout.
namespace Rm4DocumentText {

// Takes the text as the document holds it: the block's regenerated text, its
// Shift-JIS form (the bytes read when the two agree) and where its jump
// addresses stand.
void TakeText(MEditClass &block, QString text, QByteArray readBytes = {});
// Writes the block's text anew from its fields.
void Regenerate(MEditClass &block);

} // namespace Rm4DocumentText
