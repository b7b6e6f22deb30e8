// The reference start: a Qt window of the main window's design size, shown
// at once. Ends when killed.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    // As the program runs: one pixel of the window is one of the screen.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(816, 640);
    window.show();
    return app.exec();
}
