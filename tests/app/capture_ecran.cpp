// Waits for a window to be drawn on the X screen, grabs the screen to a PNG and tells whether
// anything was drawn: exit 0 when the picture holds a real window (many distinct colours),
// 1 when the screen stayed blank until the delay ran out.
//
//   capture_ecran FICHIER.png [DELAI_MS [AGRANDI.png]]
//
// AGRANDI.png receives the picture three times larger, for the OCR that reads the buttons: a
// desktop's small text is read far better once enlarged.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A blank screen has one or two colours (the root window's pattern); a window with text,
// antialiased fonts, lists and buttons has dozens.
constexpr int kCouleursMinimum = 16;

int CouleursDistinctes(const QImage& image)
{
  QSet<QRgb> couleurs;
  for (int y = 0; y < image.height(); y += 2) {
    const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) couleurs.insert(ligne[x] & 0xFFFFFFu);
  }
  return static_cast<int>(couleurs.size());
}

// The part of the screen that is not the bare root window (black under Xvfb).
QImage Recadrer(const QImage& image)
{
  int gauche = image.width(), haut = image.height(), droite = -1, bas = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((ligne[x] & 0xFFFFFFu) == 0) continue;
      gauche = std::min(gauche, x);
      droite = std::max(droite, x);
      haut = std::min(haut, y);
      bas = std::max(bas, y);
    }
  }
  if (droite < 0) return image;
  return image.copy(gauche, haut, droite - gauche + 1, bas - haut + 1);
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  QTextStream sortie(stdout);
  if (argc < 2) {
    sortie << "usage: capture_ecran FICHIER.png [DELAI_MS [AGRANDI.png]]\n";
    return 2;
  }
  const QString fichier = QString::fromLocal8Bit(argv[1]);
  const int delai = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 30000;

  QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) {
    sortie << "no screen\n";
    return 1;
  }
  QElapsedTimer chrono;
  chrono.start();
  QImage precedente;
  QImage image;
  int couleurs = 0;
  // Keep grabbing until the picture holds a window and no longer changes between two grabs.
  for (;;) {
    image = ecran->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    couleurs = CouleursDistinctes(image);
    if (couleurs >= kCouleursMinimum && image == precedente) break;
    if (chrono.elapsed() > delai) break;
    precedente = image;
    QThread::msleep(300);
  }
  image = Recadrer(image);
  couleurs = CouleursDistinctes(image);
  if (image.isNull() || !image.save(fichier, "PNG")) {
    sortie << "cannot write " << fichier << "\n";
    return 1;
  }
  if (argc > 3) {
    const QString agrandi = QString::fromLocal8Bit(argv[3]);
    if (!image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(agrandi, "PNG")) {
      sortie << "cannot write " << agrandi << "\n";
      return 1;
    }
  }
  sortie << fichier << ": " << image.width() << "x" << image.height() << ", " << couleurs
         << " distinct colours\n";
  return couleurs >= kCouleursMinimum ? 0 : 1;
}
