#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A block whose type a card damaged: a digit of it lost, or turned into
// another byte. Its lines still say which type it is, and the jumps count
// the digit.
namespace Rm4TypeMend {

// The section with its tag's type written as the one block type whose
// block writes the section's lines back as they stand; nullopt where the
// type reads as a number, where no tag's type stands in the section, or
// where no one type, or more than one, reads it so.
std::optional<QByteArray> SectionWithItsType(QByteArrayView section);

} // namespace Rm4TypeMend
