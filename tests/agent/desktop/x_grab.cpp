// SPDX-License-Identifier: MIT
// Saves a region of the X screen as a PNG: x_grab FILE X Y WIDTH HEIGHT
// [SCALE] (a whole-number enlargement, for looking at details).
// The desktop test takes the README's pictures with it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fputs("usage: x_grab FILE X Y WIDTH HEIGHT [SCALE]\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap shot = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                      std::atoi(argv[5]));
    if (argc == 7) shot = shot.scaled(shot.size() * std::atoi(argv[6]));
    return shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
