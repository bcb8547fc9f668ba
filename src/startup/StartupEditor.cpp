#include "startup/StartupEditor.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

StartupEditor::StartupEditor()
    : ToolWindow(Localize::kSTARTUPEDITOR(), QSize(777, 448), Sizing::Resizable, MenuClose::NotServed)
{
}

bool &StartupEditor::OpenFlag()
{
    return Globals().StartupWinOpen;
}
