// The editing window opened from the consultation window as the program wires it: on the first
// theme, when the consultation shows it, its title and keyword lists taken instead of read while the file is as
// they were read from it.  Each case is checked against an editing window that reads the theme
// itself.
#include "consultation/Consultation.h"
#include "creation/Creation.h"
#include "tests/commun/Pilote.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"
#include "store/Procedures.h"

#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace essais;
using namespace orv::ui;

namespace {

std::vector<Doc> Recettes() {
  return {
      {"B0EC0002", "Soupe de potiron", "Couper le potiron.", "Carnet", "soupe/automne"},
      {"B0EC0001", "Gratin dauphinois", "Émincer les pommes de terre.", "Mamie", "automne/four"},
      {"B0EC0003", "Tarte aux pommes", "Étaler la pâte.", "", ""},
      {"B0EC0004", "écureuil et Éléphant", "Un conte.", "Anne", "Conte/conte"},
      {"B0EC0005", "Gratin dauphinois", "Le même titre.", "Marc", "four"},
  };
}

std::vector<Doc> Grand() {
  std::vector<Doc> docs;
  for (int i = 0; i < 3000; ++i)
    docs.push_back({QStringLiteral("G%1").arg(i, 5, 10, QChar(u'0')),
                    QStringLiteral("Fiche %1 œuvre").arg((i * 7919) % 3000), QStringLiteral("Texte %1").arg(i), "",
                    QStringLiteral("m%1").arg(i % 37)});
  return docs;
}

using Consultation = Pilote<orv::Consultation>;
using Edition = Pilote<orv::Creation>;

// A window of either kind on the folder, showing the theme of that file.
template <class Fenetre> std::unique_ptr<Pilote<Fenetre>> SurLeTheme(const QString& dossier, const QString& fichier) {
  auto p = std::make_unique<Pilote<Fenetre>>(std::make_unique<Fenetre>(dossier));
  ListeTriee* themes = p->liste("Liste_themes");
  for (int i = 0; i < themes->nombre(); ++i)
    if (FichierDeTheme(themes->texte(i)) == fichier) themes->definirIndex(i);
  return p;
}

std::unique_ptr<Consultation> OuvrirConsultation(const QString& dossier, const QString& fichier) {
  return SurLeTheme<orv::Consultation>(dossier, fichier);
}

// An editing window that reads the theme itself.
std::unique_ptr<Edition> EditionQuiLit(const QString& dossier, const QString& fichier) {
  return SurLeTheme<orv::Creation>(dossier, fichier);
}

// How many readings of a theme file the hourglass sees while f runs.
int Lectures(const std::function<void()>& f) {
  int n = 0;
  orv::CrochetsAttente crochets;
  crochets.debut = [&] { ++n; };
  orv::DefinirCrochetsAttente(crochets);
  f();
  InstallerSablier();
  return n;
}

// Both editing windows show the same theme, titles, position and document, and the same keywords
// unless told (the vocabulary keeps the keywords of a deleted document).
void Pareilles(const Edition& a, const Edition& b, bool motsCles = true) {
  QCOMPARE(a.w->fichierTheme(), b.w->fichierTheme());
  QCOMPARE(a.titres()->modele()->items(), b.titres()->modele()->items());
  if (motsCles) QCOMPARE(a.liste("Liste_MotsCles")->modele()->items(), b.liste("Liste_MotsCles")->modele()->items());
  QCOMPARE(a.position(), b.position());
  QCOMPARE(a.boites(), b.boites());
  QCOMPARE(a.w->ligneDocument(), b.w->ligneDocument());
}

} // namespace

class TestEditionPartagee : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InstallerSablier();
    Repondeur r;
    r.message = [](const Question&) { return Reponse::Ok; };
    InstallerRepondeur(r);
  }
  void listesPrises();
  void fichierChangeDerriere();
  void selectionEnCours();
  void chaqueFenetreSaListe();
};

// On the theme the consultation shows, the first of the folder as after the program's start, in
// either encoding: the same window as one that reads the theme, without reading anything but its
// first document.  On another theme, the editing window opens on the first one all the same and
// reads it.
void TestEditionPartagee::listesPrises() {
  const struct {
    const char* fichier;
    QByteArray octets;
  } cas[] = {
      {"r.txt", Theme("Recettes", Recettes())},
      {"u.txt", Theme("Recettes en UTF-8", Recettes(), orv::Encodage::Utf8Marque)},
      {"g.txt", Theme("Grand", Grand())},
  };
  for (const auto& k : cas) {
    const QString fichier = QString::fromLatin1(k.fichier);
    Dossier d{{k.fichier, k.octets}, {"z.txt", Theme("Zzz dernier", {{"Z1", "Seul", "", "", ""}})}};
    for (const QString& montre : {fichier, QStringLiteral("z.txt")}) {
      const auto c = OuvrirConsultation(d.path(), montre);
      std::unique_ptr<Edition> prise, lue;
      const int lecturesPrise = Lectures([&] {
        prise = std::make_unique<Edition>(std::make_unique<orv::Creation>(d.path(), c->w.get(), c->w->listesDuTheme()));
      });
      const int lecturesLue = Lectures([&] { lue = EditionQuiLit(d.path(), fichier); });
      QCOMPARE(prise->w->fichierTheme(), fichier);
      if (montre == fichier) // neither the titles nor the keywords were read
        QVERIFY2(lecturesPrise + 2 <= lecturesLue, qPrintable(QStringLiteral("%1 / %2").arg(lecturesPrise).arg(lecturesLue)));
      else
        QCOMPARE(lecturesPrise, lecturesLue);
      Pareilles(*prise, *lue);
    }
  }
}

// A file changed since the consultation read it is read again by the editing window: a record
// appended, the same size rewritten later, the file replaced by another.
void TestEditionPartagee::fichierChangeDerriere() {
  const struct {
    const char* nom;
    std::function<void(const QString& chemin)> changer;
  } cas[] = {
      {"ajout", [](const QString& chemin) {
         QVERIFY(orv::AjouterDocument(std::filesystem::path(chemin.toStdString()).parent_path(), "r.txt",
                                      "[ID]NOUVEAU\r\n[TITRE]Abricots\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]fruit") ==
                 orv::Erreur::Aucune);
       }},
      {"même taille", [](const QString& chemin) {
         QByteArray octets = Lire(chemin);
         octets.replace("Tarte aux", "Aarte aux");
         QVERIFY(Ecrire(chemin, octets));
         // A time of change one second later than the listing's, whatever the clock's grain.
         struct stat st {};
         QCOMPARE(::stat(chemin.toLocal8Bit().constData(), &st), 0);
         const timespec temps[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
         QCOMPARE(::utimensat(AT_FDCWD, chemin.toLocal8Bit().constData(), temps, 0), 0);
       }},
      {"remplacé", [](const QString& chemin) {
         QVERIFY(Ecrire(chemin + ".neuf", Theme("Recettes", {{"R1", "Radis", "", "", "légume"}})));
         QVERIFY(std::rename((chemin + ".neuf").toLocal8Bit().constData(), chemin.toLocal8Bit().constData()) == 0);
       }},
  };
  for (const auto& c : cas) {
    Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
    const auto consultation = OuvrirConsultation(d.path(), "r.txt");
    const QStringList avant = consultation->titres()->modele()->items();
    c.changer(Chemin(d, "r.txt"));
    // The consultation's list waits (no event ran): only the fingerprint tells the change.
    QCOMPARE(consultation->titres()->modele()->items(), avant);
    Edition prise(std::make_unique<orv::Creation>(d.path(), consultation->w.get(), consultation->w->listesDuTheme()));
    QVERIFY2(prise.titres()->modele()->items() != avant, c.nom);
    Pareilles(prise, *EditionQuiLit(d.path(), "r.txt"));
  }
}

// A selection narrows the consultation's list: the editing window reads the whole theme.
void TestEditionPartagee::selectionEnCours() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  const auto c = OuvrirConsultation(d.path(), "r.txt");
  c->zone("Saisie_Critere_0")->definirTexte(QStringLiteral("potiron"));
  QTest::mouseClick(c->bouton("btn_Selectionner"), Qt::LeftButton);
  QCOMPARE(c->titres()->nombre(), 1);
  QVERIFY(!c->w->listesDuTheme().titres);
  Edition prise(std::make_unique<orv::Creation>(d.path(), c->w.get(), c->w->listesDuTheme()));
  QCOMPARE(prise.w->fichierTheme(), QStringLiteral("r.txt"));
  QCOMPARE(prise.titres()->nombre(), 5);
  Pareilles(prise, *EditionQuiLit(d.path(), "r.txt"));
}

// Documents created, saved, deleted and pasted in the editing window change its list only (one entry
// each, as a new reading of the theme gives it): the consultation's shows the theme as it read it
// until it reads it again, when the editing window closes.
void TestEditionPartagee::chaqueFenetreSaListe() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  const auto c = OuvrirConsultation(d.path(), "r.txt");
  c->w->show();
  const QStringList avant = c->titres()->modele()->items();
  QStringList pendant, edition;
  c->w->ouvrirEdition = [&](QWidget* parent) {
    Edition e(std::make_unique<orv::Creation>(d.path(), parent, c->w->listesDuTheme()));
    e.w->show();
    // A new document, saved.
    Taper(e.zone("Saisie_Titre"), QStringLiteral("Abricots secs"));
    e.w->MajEtat();
    QTest::mouseClick(e.bouton("Btn_DocumentNouveau"), Qt::LeftButton);
    QTest::mouseClick(e.bouton("Btn_DocumentEnregistrer"), Qt::LeftButton);
    // The first document of the list deleted.
    e.titres()->definirIndex(1);
    e.w->MajEtat();
    QTest::mouseClick(e.bouton("Btn_DocumentSupprimer"), Qt::LeftButton);
    // The document shown copied and pasted: a copy under a new identifier.
    QTest::mouseClick(e.bouton("Btn_CopierInterne"), Qt::LeftButton);
    e.w->MajEtat();
    QTest::mouseClick(e.bouton("Btn_CollerInterne"), Qt::LeftButton);
    pendant = c->titres()->modele()->items();
    edition = e.titres()->modele()->items();
    // The copy is shown; a window that reads the theme shows its first document.
    e.titres()->definirIndex(0);
    Pareilles(e, *EditionQuiLit(d.path(), "r.txt"), false);
    e.w->close();
  };
  QTest::mouseClick(c->bouton("Btn_Edition"), Qt::LeftButton);
  QCOMPARE(pendant, avant);
  QCOMPARE(edition.size(), avant.size() + 1);
  QVERIFY(edition != avant);
  QCOMPARE(c->titres()->modele()->items(), edition);
}

QTEST_MAIN(TestEditionPartagee)
#include "test_edition_partagee.moc"
