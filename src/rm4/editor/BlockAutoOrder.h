#pragma once

#include <QList>

#include <memory>

class MEditClass;

// The block order in which, walking down the list, each block's Next target
// is pulled up to the first place after it that is not a START, END or EOF
// row. START, END and EOF rows never move; False targets are not followed;
// a target already above its place stays where it is.
QList<std::shared_ptr<MEditClass>> AutoOrderBlocks(QList<std::shared_ptr<MEditClass>> rows);
