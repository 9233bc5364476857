// tarvik, the editor: the only place that picks the concrete adapters.
#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tarvik");
    tle::TForm1 window;
    window.show();
    return QApplication::exec();
}
