// Build tool for the README's picture: the program's main window, set up as at start-up on
// the prefix in QUINTELL_PREFIX, with FILE opened as the command line opens it, grabbed to a
// PNG file. Run by scripts/make_screenshot on Qt's offscreen platform.
// Usage: quintl_screenshot OUT.png FILE
#include <cstdio>

#include <QApplication>
#include <QPixmap>

#include "app/main_window.h"
#include "services/single_instance.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png FILE\n", argv[0]);
        return 2;
    }
    services::SingleInstance::SettleRuntimeDirectory();  // keeps Qt out of /tmp, as quintl does
    QApplication framework(argc, argv);
    app::MainWindow window;
    window.SetupWindow();
    window.show();
    window.OpenNamedFile(argv[2]);
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
