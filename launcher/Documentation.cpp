// The documentation's place, fixed at build time relative to the executable (as the sample
// themes are), so that a tree installed under any prefix, or staged under DESTDIR, finds its own.
#include "launcher/Documentation.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

QString CheminDocumentation(const QString& dossierProgramme) {
  const QDir programme(dossierProgramme);
  const QString installee = QDir::cleanPath(programme.filePath(QStringLiteral(ORV_DOCUMENTATION_RELATIVE)));
  QStringList candidats{installee, programme.filePath(QStringLiteral("README.html")),
                        programme.filePath(QStringLiteral("README.md"))};
#ifdef ORV_DOCUMENTATION_SOURCE
  candidats.append(QStringLiteral(ORV_DOCUMENTATION_SOURCE));
#endif
  for (const QString& c : candidats)
    if (QFileInfo(c).isFile()) return c;
  return installee;
}

} // namespace orv
