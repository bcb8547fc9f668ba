#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class Browser
{
public:
    virtual ~Browser() = default;
    virtual bool OpenUrl(const QUrl &url) = 0;

    static Browser &Current();
    static void Install(Browser *replacement);
};

class QWidget;

// Opens the address in the browser, or a local folder in the file manager;
// when none can be started the user is told so in a message.
void OpenUrlOrSay(QWidget *parent, const QUrl &url);
