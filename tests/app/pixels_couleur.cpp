// Counts the pixels of one colour in a picture: exit 0 when there are at least MINIMUM of them.
// The screenshot of the marks checks with it that the marks' colour is on the screen.
//
//   pixels_couleur FICHIER.png RRGGBB MINIMUM

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  QTextStream sortie(stdout);
  if (argc < 4) {
    sortie << "usage: pixels_couleur FICHIER.png RRGGBB MINIMUM\n";
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  bool ok = false;
  const QRgb couleur = QString::fromLocal8Bit(argv[2]).toUInt(&ok, 16) & 0xFFFFFFu;
  const long minimum = QString::fromLocal8Bit(argv[3]).toLong();
  if (image.isNull() || !ok) {
    sortie << "cannot read " << argv[1] << " or " << argv[2] << "\n";
    return 2;
  }
  long n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] & 0xFFFFFFu) == couleur) ++n;
  }
  sortie << argv[1] << ": " << n << " pixels of " << argv[2] << "\n";
  return n >= minimum ? 0 : 1;
}
