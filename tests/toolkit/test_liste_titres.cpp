// The title list of a theme held compactly (ModeleTrie::listerTitres: identifiers in memory, titles
// read back from the file, sorted by keys of primary ranks) against the plain way: every entry of
// ListerTitres made a QString and the whole list stably sorted by the collator.  Same rows, same
// order, same identifiers, in Windows-1252 and in UTF-8, on titles that the keys find hard: accents
// and case only, long titles that agree far beyond a key, blank and empty titles, identifiers that
// differ by their case only, characters the table does not know.
#include "toolkit/Controles.h"
#include "toolkit/Cp1252.h"
#include "toolkit/OrdreFrancais.h"
#include "store/Procedures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <fstream>

using namespace orv::ui;

namespace {

struct Fiche {
  QString identifiant, titre;
  bool sansId = false; // the title comes before any "[ID]" line
};

QList<Fiche> Fiches(std::initializer_list<std::pair<const char16_t*, const char16_t*>> l) {
  QList<Fiche> f;
  for (const auto& [id, titre] : l) f.append({QString::fromUtf16(id), QString::fromUtf16(titre)});
  return f;
}

// Hundreds of titles from letters that accents, case and ligatures make close, of every length
// around the keys' and the entry's limits, many sharing long beginnings, with few identifiers.
QList<Fiche> FichesAuHasard(bool inconnus, int nombre = 1500) {
  const QString lettres = QStringLiteral(u"eEéÉèoOœŒaAæ -'’°12n");
  const QString debuts[] = {QString(), QStringLiteral("Chronique n°1"),
                            QString(40, u'a') + QStringLiteral(u"é"), QString(73, u'x')};
  QRandomGenerator hasard(1919);
  QList<Fiche> f;
  for (int i = 0; i < nombre; ++i) {
    QString t = debuts[hasard.bounded(4)];
    for (int n = static_cast<int>(hasard.bounded(0, 90)); n > 0; --n) t += lettres[static_cast<int>(hasard.bounded(lettres.size()))];
    if (inconnus && i % 97 == 0) t.insert(static_cast<int>(hasard.bounded(t.size() + 1)), QStringLiteral(u"\u0192"));
    const QString id = QStringLiteral("B0EC%1").arg(hasard.bounded(40), 4, 10, QChar(u'0'));
    f.append({i % 5 == 0 ? id.toLower() : id, t});
  }
  return f;
}

void Ecrire(const QString& chemin, const QList<Fiche>& fiches, orv::Encodage encodage) {
  std::ofstream out(chemin.toStdString(), std::ios::binary);
  out << "ORV2 Essai\r\n-----\r\n";
  for (const Fiche& f : fiches) {
    if (!f.sansId) out << "[ID]" << VersTheme(f.identifiant, encodage) << "\r\n";
    out << "[TITRE]" << VersTheme(f.titre, encodage) << "\r\n[TEXTE]t\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n-----\r\n";
  }
}

QStringList Reference(const std::filesystem::path& dossier, orv::Encodage encodage) {
  QStringList r = DeTheme(orv::ListerTitres(dossier, "t.txt", encodage), encodage);
  const QCollator collateur = CollateurFrancais();
  std::stable_sort(r.begin(), r.end(), [&](const QString& a, const QString& b) { return collateur.compare(a, b) < 0; });
  return r;
}

} // namespace

class TestListeTitres : public QObject {
  Q_OBJECT

private slots:
  void commeLaListeDeChaines_data();
  void commeLaListeDeChaines();
  void fichierRemplaceEntreeAjoutee();
  void clesCommeLesRangs();
};

void TestListeTitres::commeLaListeDeChaines_data() {
  QTest::addColumn<QList<Fiche>>("fiches");
  QTest::addColumn<bool>("utf8");
  const QList<Fiche> accents = Fiches({{u"A1", u"Été"},   {u"A2", u"ete"},    {u"A3", u"été"},   {u"A4", u"ÉTÉ"},
                                       {u"A5", u"œuvre"}, {u"A6", u"Oeuvre"}, {u"A7", u"cœur"},  {u"A8", u"coeur"},
                                       {u"A9", u"Noël"},  {u"B1", u"noel"},   {u"B2", u"Ça va"}, {u"B3", u"ça-va"},
                                       {u"B4", u"«Dit»"}, {u"B5", u"€ 20"},   {u"B6", u"n°2"},   {u"B7", u"N°10"}});
  QList<Fiche> doublons = Fiches({{u"X1", u"Paris"}, {u"x1", u"Paris"}, {u"X1", u"Paris"}, {u"X2", u"paris"},
                                  {u"X3", u""},      {u"X3", u""},      {u"X4", u"   "},   {u"AB CD", u"Paris"},
                                  {u"", u"Lyon"},    {u"X5", u"Paris "}});
  doublons.append({QString(), QStringLiteral("Avant tout identifiant"), true});
  const QString long1 = QString(70, u'm') + QStringLiteral("abcdefgh"), long2 = QString(70, u'm') + QStringLiteral("abcdzzzz");
  const QList<Fiche> longs = {{"L1", long1}, {"L2", long2}, {"L3", long1}, {"l3", long1},
                              {"L4", QString(74, u'm')}, {"L5", QString(73, u'm')}, {"L6", QString(73, u'm') + u'é'},
                              {"L7", QString(30, u'b') + QStringLiteral(u"é") + QString(20, u'b')},
                              {"L8", QString(30, u'b') + QStringLiteral(u"e") + QString(20, u'b')}};
  const QList<Fiche> inconnus1252 = Fiches({{u"I1", u"ƒoo"}, {u"I2", u"foo"}, {u"I3", u"ˆa"}, {u"I4", u"a\u0081b"},
                                            {u"I5", u"Zut"}, {u"I6", u"abc ƒ"}, {u"I7", u"abc"}});
  const QList<Fiche> inconnusUtf8 = Fiches({{u"U1", u"Ωmega"}, {u"U2", u"omega"}, {u"U3", u"łódź"}, {u"U4", u"lodz"},
                                            {u"U5", u"😀 rire"}, {u"U6", u"rire"}, {u"U7", u"été ł"}});
  for (const bool utf8 : {false, true}) {
    const char* nom = utf8 ? "UTF-8" : "Windows-1252";
    QTest::addRow("accents et casse, %s", nom) << accents << utf8;
    QTest::addRow("doublons et vides, %s", nom) << doublons << utf8;
    QTest::addRow("titres longs, %s", nom) << longs << utf8;
    QTest::addRow("au hasard, %s", nom) << FichesAuHasard(false) << utf8;
    QTest::addRow("au hasard avec inconnus, %s", nom) << FichesAuHasard(true) << utf8;
  }
  // Enough titles to be sorted on two cores, by the bytes of their keys.
  QTest::addRow("au hasard, sur deux coeurs") << FichesAuHasard(true, 40000) << false;
  QTest::addRow("inconnus de la table, Windows-1252") << inconnus1252 << false;
  QTest::addRow("inconnus de la table, UTF-8") << (inconnusUtf8 + inconnus1252) << true;
}

// Rows, order, identifiers, the search of an identifier and the entries given back to the store.
void TestListeTitres::commeLaListeDeChaines() {
  QFETCH(QList<Fiche>, fiches);
  QFETCH(bool, utf8);
  const orv::Encodage encodage = utf8 ? orv::Encodage::Utf8 : orv::Encodage::Windows1252;
  QTemporaryDir d;
  const std::filesystem::path dossier = d.path().toStdString();
  Ecrire(d.filePath("t.txt"), fiches, encodage);
  const QStringList reference = Reference(dossier, encodage);

  ModeleTrie m;
  m.listerTitres(dossier, "t.txt", encodage);
  QCOMPARE(m.items(), reference);
  std::vector<std::string> entrees;
  for (const QString& r : reference) entrees.push_back(VersTheme(r, encodage));
  QVERIFY(m.entrees(encodage) == entrees);
  for (int i = 0; i < m.nombre(); ++i) {
    const QString id = reference[i].mid(reference[i].lastIndexOf(u' ') + 1);
    QCOMPARE(m.identifiant(i, encodage), VersTheme(id, encodage));
    int premier = 0;
    while (reference[premier].mid(reference[premier].lastIndexOf(u' ') + 1) != id) ++premier;
    QCOMPARE(m.indexIdentifiant(id), premier);
  }
  QCOMPARE(m.indexIdentifiant(QStringLiteral("absent")), -1);

  // The search by typing finds what a look at every item from the start row on finds.
  const auto flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap);
  for (const QString debut : {"e", "É", "Ch", "Chronique n°1", "xx", "A", "œ", "OE", "-", "zzz", "é", "paris", " "})
    for (const int depart : {0, m.nombre() / 3, m.nombre() - 1}) {
      const QModelIndex de = m.index(depart);
      QCOMPARE(m.match(de, Qt::DisplayRole, debut, 1, flags), m.QAbstractListModel::match(de, Qt::DisplayRole, debut, 1, flags));
    }
}

// The list reads its titles from the file it listed, even once another content took its name; an
// entry added then (the document just saved) goes where the collator puts it, after its equals.
void TestListeTitres::fichierRemplaceEntreeAjoutee() {
  QTemporaryDir d;
  const std::filesystem::path dossier = d.path().toStdString();
  const QList<Fiche> fiches = FichesAuHasard(false);
  Ecrire(d.filePath("t.txt"), fiches, orv::Encodage::Windows1252);
  QStringList reference = Reference(dossier, orv::Encodage::Windows1252);
  ModeleTrie m;
  m.listerTitres(dossier, "t.txt", orv::Encodage::Windows1252);

  Ecrire(d.filePath("autre.txt"), fiches.mid(0, 10), orv::Encodage::Windows1252);
  QVERIFY(QFile::remove(d.filePath("t.txt")) && QFile::rename(d.filePath("autre.txt"), d.filePath("t.txt")));
  QCOMPARE(m.items(), reference);

  const QCollator collateur = CollateurFrancais();
  for (const QString& nouvelle : {reference[700], reference.front(), DeCp1252(orv::EntreeTitre("zzz", "B0EC9999"))}) {
    const auto place = std::upper_bound(reference.begin(), reference.end(), nouvelle,
                                        [&](const QString& a, const QString& b) { return collateur.compare(a, b) < 0; });
    const int attendu = static_cast<int>(place - reference.begin());
    reference.insert(attendu, nouvelle);
    QCOMPARE(m.ajouter(nouvelle), attendu);
  }
  m.retirer(3);
  reference.removeAt(3);
  QCOMPARE(m.items(), reference);
  QCOMPARE(m.indexIdentifiant(QStringLiteral("B0EC9999")), static_cast<int>(reference.size()) - 1);
}

// The keys against the plain walk: each character's ranks from the table, one after the other,
// packed from the first rank of the stretch on; an entry holding a character outside the table
// before the stretch's end has no key.  Titles of every kind, at each depth, in both encodings.
void TestListeTitres::clesCommeLesRangs() {
  const OrdreFrancais& ordre = OrdreFrancais::Instance();
  const ClesFrancaises cles;
  const std::size_t bits = static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(ordre.rangMaximal())));
  const std::size_t parMot = 64 / bits, parCle = cles.rangsParCle();
  QCOMPARE(parCle, parMot * ClesFrancaises::Mots);
  QList<Fiche> fiches = FichesAuHasard(true);
  fiches += Fiches({{u"A1", u"œuvre"}, {u"Œ", u"x"}, {u"ß", u"ßßßßßßßßßßßßßßßßßßßßßßßßßßßßßß"}, {u"I", u"ƒ"}, {u"", u""},
                    {u"Z", u"Ωmega"}, {u"😀", u"abc"}});
  for (const orv::Encodage encodage : {orv::Encodage::Windows1252, orv::Encodage::Utf8})
    for (const Fiche& f : fiches)
      for (const std::size_t blancs : {std::size_t{0}, std::size_t{3}, std::size_t{40}})
        for (std::size_t profondeur = 0; profondeur < 4; ++profondeur) {
          const std::string titre = VersTheme(f.titre, encodage), id = VersTheme(f.identifiant, encodage);
          // The characters as the theme's bytes hold them (a character Windows-1252 cannot hold is
          // "?" there).
          const QString entree = DeTheme(titre, encodage) + QString(static_cast<qsizetype>(blancs), u' ') + DeTheme(id, encodage);
          const std::size_t debut = profondeur * parCle, fin = debut + parCle;
          std::vector<std::uint16_t> rangs;
          bool connue = true;
          for (const char32_t c : entree.toUcs4()) {
            if (rangs.size() > fin) break;
            const std::uint16_t* r = ordre.rangs(c);
            if (r == nullptr) {
              connue = false;
              break;
            }
            for (int k = 0; k < 3 && r[k] != 0; ++k) rangs.push_back(r[k]);
          }
          ClesFrancaises::Cle attendue{};
          for (std::size_t i = debut; i < std::min(fin, rangs.size()); ++i)
            attendue[(i - debut) / parMot] |= std::uint64_t{rangs[i]} << (bits * (parMot - 1 - (i - debut) % parMot));
          ClesFrancaises::Cle cle{};
          bool fini = false;
          const QString cas = QStringLiteral("%1|%2|%3 à la profondeur %4").arg(f.titre).arg(blancs).arg(f.identifiant).arg(profondeur);
          QVERIFY2(cles.cle(titre, blancs, id, encodage, profondeur, cle, fini) == connue, qPrintable(cas));
          if (!connue) continue;
          QVERIFY2(cle == attendue, qPrintable(cas));
          QVERIFY2(fini == (rangs.size() <= fin), qPrintable(cas));
        }
}

QTEST_GUILESS_MAIN(TestListeTitres)
#include "test_liste_titres.moc"
