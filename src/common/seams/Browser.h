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
