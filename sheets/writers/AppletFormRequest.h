#pragma once

#include "core/text/String.h"

// What the server asks of an applet form page (Sheet::WriteAppletForm).
struct AppletFormRequest
{
    String target;
    int observation = -1;
    int page = -1; // from 0, -1 for all pages
    String pages;
    String error;
    String action; // the "script" parameter: where the applet posts
    String title;
    String sendText;
    String message1;
    String message2;
    String linkURL;
    String linkText;
};
