#pragma once

// What the browser engine reads from the environment; it must be in place before the
// application object is made.

namespace browser {

// Turns on the engine's accessibility, so that screen readers read its pages like the rest of
// the window, and makes Chinese its language (error pages, context menu), unless the
// environment already says otherwise (QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY, a --lang among the
// Chromium flags). Chromium refuses to start as root with its sandbox on, and finds no GPU to use
// there. When the program runs as root, turns the sandbox and the GPU off, unless the
// environment already says how to run the sandbox or already passes --disable-gpu.
void PrepareBrowserEngine();

// Keeps the engine's own messages off standard error: the block of start-up parameters that Qt
// WebEngine logs (category qt.webenginecontext), its note that the sandbox is off, the console
// messages of pages (category js), and Chromium's own log below fatal errors. A user's
// QT_LOGGING_RULES still wins, and so does a --log-level or --enable-logging already in
// QTWEBENGINE_CHROMIUM_FLAGS.
void QuietenBrowserEngine();

}  // namespace browser
