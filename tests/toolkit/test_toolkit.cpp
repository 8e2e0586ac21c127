// The toolkit layer on its own: code page, units, sorted lists, guarded setters, scroll bar rules,
// the dialog seam, the hourglass and the names the builder gives the controls for a screen reader.
#include "toolkit/Construction.h"
#include "toolkit/Controles.h"
#include "toolkit/Cp1252.h"
#include "toolkit/VueDocument.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Echecs.h"
#include "toolkit/Mesures.h"
#include "toolkit/OrdreFrancais.h"
#include "store/Procedures.h"
#include "toolkit/Sablier.h"

#include <QAccessible>
#include <QRandomGenerator>
#include <QAccessibleInterface>
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace orv::ui;

class TestToolkit : public QObject {
  Q_OBJECT

private slots:
  void valeurAffichee();
  void centreeALOuverture();
  void retirerUnElement();
  void cp1252ToutOctetFaitLAllerRetour();
  void cp1252Caracteres_data();
  void cp1252Caracteres();
  void cp1252NonRepresentable();
  void twipsEnPixels();

  void ordreAlphabetique_data();
  void ordreAlphabetique();
  void ajouterTousCommeUnParUn();
  void ordreFrancaisCommeLeCollateur();
  void remplissageCommeLeCollateur();
  void chercherExact_data();
  void chercherExact();

  void listeIndexGarde();
  void listeAjoutGardeLaSelection();
  void listeClicUtilisateur();
  void deroulanteRemplissageNeSelectionneRien();
  void deroulanteIndexGarde();
  void deroulanteChoixUtilisateur();

  void zoneTexteGardee();
  void zoneTexteMultiGardee();

  void defilementRegles();
  void defilementPlageUnSeulChangement();
  void defilementUtilisateur();

  void seamDesBoites();
  void messagesDesEchecs();
  void messagesDUnDossierPartage();
  void sablier();

  void nomsPourLecteur_data();
  void nomsPourLecteur();
  void arbreDuLecteur();
};

// ---------------------------------------------------------------------------------------------

// Removing one item keeps the others in order, leaves no selection and raises nothing; the
// selected index then follows what the code sets.
template <class Liste> void RetirerDansUneListe() {
  Liste l;
  l.ajouterTous({"d", "b", "a", "c"});
  l.definirIndex(2);
  QSignalSpy clics(&l, &Liste::clic);
  l.retirer(1);
  l.retirer(9); // out of range: ignored
  QCOMPARE(l.modele()->items(), (QStringList{"a", "c", "d"}));
  QCOMPARE(l.index(), -1);
  QCOMPARE(clics.count(), 0);
  l.definirIndex(1);
  QCOMPARE(clics.count(), 1);
  QCOMPARE(l.texte(l.index()), QStringLiteral("c"));
}

void TestToolkit::retirerUnElement() {
  RetirerDansUneListe<ListeTriee>();
  RetirerDansUneListe<ListeDeroulante>();
}

void TestToolkit::centreeALOuverture() {
  QWidget fenetre;
  TailleFixeTwips(&fenetre, 3000, 1500);
  CentrerALOuverture(&fenetre);
  fenetre.show();
  QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
  const QPoint centre = fenetre.screen()->availableGeometry().center();
  QVERIFY((fenetre.frameGeometry().center() - centre).manhattanLength() <= 2);
}

void TestToolkit::valeurAffichee() {
  QCOMPARE(ValeurAffichee("a|b||c"), QStringLiteral("a\r\nb\r\n\r\nc"));
  QCOMPARE(ValeurAffichee("\xE9t\xE9"), QStringLiteral("été"));
}

void TestToolkit::cp1252ToutOctetFaitLAllerRetour() {
  std::string tous;
  for (int b = 0; b < 256; ++b) tous.push_back(static_cast<char>(b));
  const QString texte = DeCp1252(tous);
  QCOMPARE(texte.size(), 256);
  QCOMPARE(VersCp1252(texte), tous);
  // One character per byte, all different: no two bytes share a character.
  QSet<QChar> vus(texte.begin(), texte.end());
  QCOMPARE(vus.size(), 256);
  // The store's UTF-8 (the export files) says the same characters as the widgets show.
  QCOMPARE(QString::fromUtf8(orv::Cp1252VersUtf8(tous)), texte);
}

void TestToolkit::cp1252Caracteres_data() {
  QTest::addColumn<int>("octet");
  QTest::addColumn<int>("caractere");
  QTest::newRow("euro") << 0x80 << 0x20AC;
  QTest::newRow("oe") << 0x9C << 0x0153;
  QTest::newRow("OE") << 0x8C << 0x0152;
  QTest::newRow("Y trema") << 0x9F << 0x0178;
  QTest::newRow("apostrophe") << 0x92 << 0x2019;
  QTest::newRow("e aigu") << 0xE9 << 0x00E9;
  QTest::newRow("E aigu") << 0xC9 << 0x00C9;
  QTest::newRow("nbsp") << 0xA0 << 0x00A0;
  QTest::newRow("indefini 81") << 0x81 << 0x0081;
  QTest::newRow("indefini 8D") << 0x8D << 0x008D;
  QTest::newRow("indefini 8F") << 0x8F << 0x008F;
  QTest::newRow("indefini 90") << 0x90 << 0x0090;
  QTest::newRow("indefini 9D") << 0x9D << 0x009D;
}

void TestToolkit::cp1252Caracteres() {
  QFETCH(int, octet);
  QFETCH(int, caractere);
  const std::string b(1, static_cast<char>(octet));
  QCOMPARE(DeCp1252(b), QString(QChar(static_cast<char16_t>(caractere))));
  QCOMPARE(VersCp1252(QString(QChar(static_cast<char16_t>(caractere)))), b);
}

void TestToolkit::cp1252NonRepresentable() {
  // A C1 control that stands for a defined byte (U+0080 is not the euro) and a character outside
  // the code page both become "?".
  QCOMPARE(VersCp1252(QString(QChar(0x0080))), std::string("?"));
  QCOMPARE(VersCp1252(QStringLiteral("a\u0109b")), std::string("a?b"));
  // A character outside the 16-bit plane is one character: one "?".
  QCOMPARE(VersCp1252(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b")), std::string("a?b"));
  QVERIFY(!RepresentableCp1252(QStringLiteral("\u0109")));
  QVERIFY(RepresentableCp1252(QStringLiteral("Noël à Paris ? €")));
}

void TestToolkit::twipsEnPixels() {
  QCOMPARE(Px(15), 1);
  QCOMPARE(Px(14010), 934);
  QCOMPARE(Px(9570), 638);
  QCOMPARE(Px(3900), 260);
  QCOMPARE(RectTwips(180, 180, 2235, 315), QRect(12, 12, 149, 21));
}

// ---------------------------------------------------------------------------------------------

void TestToolkit::ordreAlphabetique_data() {
  QTest::addColumn<QStringList>("entree");
  QTest::addColumn<QStringList>("attendu");
  QTest::newRow("casse ignoree") << QStringList{"Paris", "lyon", "Marseille", "amiens"}
                                 << QStringList{"amiens", "lyon", "Marseille", "Paris"};
  QTest::newRow("accents apres la lettre") << QStringList{"ecrire", "École", "eclair", "Zoo"}
                                           << QStringList{"eclair", "École", "ecrire", "Zoo"};
  QTest::newRow("blancs avant les lettres") << QStringList{"Le chat noir  X", "Le chat  Y", "La souris  Z"}
                                            << QStringList{"La souris  Z", "Le chat  Y", "Le chat noir  X"};
  QTest::newRow("egaux dans l'ordre d'arrivee") << QStringList{"b", "B", "a", "b"}
                                                << QStringList{"a", "b", "B", "b"};
}

void TestToolkit::ordreAlphabetique() {
  QFETCH(QStringList, entree);
  QFETCH(QStringList, attendu);
  ModeleTrie m;
  for (const QString& t : entree) m.ajouter(t);
  QCOMPARE(m.items(), attendu);
}

void TestToolkit::ajouterTousCommeUnParUn() {
  const QStringList deja{"mouton", "Abeille", "chat"};
  const QStringList nouveaux{"Chat", "zèbre", "âne", "abeille", "Mouton", "", "chat", "éléphant", "Elan"};
  ModeleTrie unParUn, enBloc;
  for (const QString& t : deja) {
    unParUn.ajouter(t);
    enBloc.ajouter(t);
  }
  for (const QString& t : nouveaux) unParUn.ajouter(t);
  // "chat" was at index 1; it must be followed through the reordering.
  QCOMPARE(enBloc.texte(1), QStringLiteral("chat"));
  const int suivi = enBloc.ajouterTous(nouveaux, 1);
  QCOMPARE(enBloc.items(), unParUn.items());
  QCOMPARE(enBloc.texte(suivi), QStringLiteral("chat"));
  QCOMPARE(enBloc.items().indexOf(QStringLiteral("chat")), suivi);
}

// The characters of Windows-1252 (the byte's character, printable ones), with a few of other
// code pages that the table does or does not know.
static QString CaracteresEssayes() {
  QString tous;
  for (int o = 0x20; o < 0x100; ++o) {
    const char octet = static_cast<char>(o);
    const QString c = DeCp1252(std::string_view(&octet, 1));
    if (c.size() == 1 && c != QChar(0x7F)) tous += c;
  }
  return tous + QStringLiteral(u"\u0101\u0142\u01D6\u2122\u2026\t");
}

static int Signe(int v) { return (v > 0) - (v < 0); }

// The table answers as the collator on every pair of characters (alone, and in both orders of two),
// and on random texts drawn from letters that the accents, the case and the ligatures make close.
void TestToolkit::ordreFrancaisCommeLeCollateur() {
  const OrdreFrancais& ordre = OrdreFrancais::Instance();
  const QCollator collateur = CollateurFrancais();
  const QString tous = CaracteresEssayes();
  int connus = 0;
  for (QChar x : tous) {
    if (!ordre.connu(QString(x))) continue;
    ++connus;
    for (QChar y : tous) {
      if (!ordre.connu(QString(y))) continue;
      const QString a{x}, b{y}, ab = a + b, ba = b + a;
      QVERIFY2(Signe(ordre.comparer(a, b)) == Signe(collateur.compare(a, b)), qPrintable(a + " / " + b));
      QVERIFY2(Signe(ordre.comparer(ab, ba)) == Signe(collateur.compare(ab, ba)), qPrintable(ab + " / " + ba));
      QVERIFY2(Signe(ordre.comparer(a + "e", ab)) == Signe(collateur.compare(a + "e", ab)), qPrintable(a + "e / " + ab));
    }
  }
  QVERIFY2(connus >= 195, qPrintable(QString::number(connus))); // every letter, digit and sign of the code page, but for a few
  QVERIFY(!ordre.connu(QStringLiteral(u"\u0142")));
  QVERIFY(!ordre.connu(QStringLiteral("a\tb")));

  const QString proches = QStringLiteral(u"eEéÉèêëoOœŒôeaAæàsSß -'’.°0129n");
  QRandomGenerator hasard(19);
  auto texte = [&] {
    QString t;
    for (int n = static_cast<int>(hasard.bounded(1, 7)); n > 0; --n) t += proches[static_cast<int>(hasard.bounded(proches.size()))];
    return t;
  };
  for (int i = 0; i < 50000; ++i) {
    const QString a = texte(), b = texte();
    QVERIFY2(Signe(ordre.comparer(a, b)) == Signe(collateur.compare(a, b)), qPrintable(a + " / " + b));
  }
}

// A list filled in one go is in the order of a plain stable sort by the collator, whether every
// text is known to the table or some are not.
void TestToolkit::remplissageCommeLeCollateur() {
  const QCollator collateur = CollateurFrancais();
  const QString connus = QStringLiteral(u"eEéÉèoOœŒaAæ -'’°12n"), inconnu = QStringLiteral(u"\u0142");
  QRandomGenerator hasard(20);
  for (const bool avecInconnu : {false, true}) {
    QStringList textes;
    for (int i = 0; i < 3000; ++i) {
      QString t;
      for (int n = static_cast<int>(hasard.bounded(1, 6)); n > 0; --n) t += connus[static_cast<int>(hasard.bounded(connus.size()))];
      if (avecInconnu && i % 100 == 0) t += inconnu;
      textes.append(t);
    }
    QStringList reference = textes;
    std::stable_sort(reference.begin(), reference.end(),
                     [&](const QString& a, const QString& b) { return collateur.compare(a, b) < 0; });
    ModeleTrie enBloc, unParUn;
    enBloc.ajouterTous(textes);
    for (int i = 0; i < 300; ++i) unParUn.ajouter(textes[i]);
    QCOMPARE(enBloc.items(), reference);
    QStringList debut = textes.mid(0, 300);
    std::stable_sort(debut.begin(), debut.end(), [&](const QString& a, const QString& b) { return collateur.compare(a, b) < 0; });
    QCOMPARE(unParUn.items(), debut);
  }
}

void TestToolkit::chercherExact_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("texte");
  QTest::addColumn<int>("attendu");
  // Sorted: Été, Lyon, Paris, paris.
  const QStringList villes{"Lyon", "Paris", "paris", "Été"};
  QTest::newRow("casse ignoree") << villes << "PARIS" << 2;
  QTest::newRow("premier des egaux") << villes << "paris" << 2;
  QTest::newRow("texte entier") << villes << "Pari" << -1;
  QTest::newRow("capitale accentuee") << villes << "été" << 0;
  QTest::newRow("accents comptent") << villes << "ete" << -1;
  QTest::newRow("liste vide") << QStringList{} << "x" << -1;
  QTest::newRow("texte vide jamais trouve") << QStringList{"", "a"} << "" << -1;
  QTest::newRow("blancs comptent") << QStringList{"Dupont", " Dupont"} << " dupont" << 0;
}

void TestToolkit::chercherExact() {
  QFETCH(QStringList, items);
  QFETCH(QString, texte);
  QFETCH(int, attendu);
  ListeTriee l;
  l.ajouterTous(items);
  QCOMPARE(l.chercherExact(texte), attendu);
  ListeDeroulante d;
  d.ajouterTous(items);
  QCOMPARE(d.chercherExact(texte), attendu);
}

// ---------------------------------------------------------------------------------------------

void TestToolkit::listeIndexGarde() {
  ListeTriee l;
  l.ajouterTous({"c", "a", "b"});
  QSignalSpy clics(&l, &ListeTriee::clic);
  QCOMPARE(l.index(), -1);
  l.definirIndex(-1);
  QCOMPARE(clics.count(), 0);
  l.definirIndex(1);
  QCOMPARE(clics.count(), 1);
  QCOMPARE(l.index(), 1);
  l.definirIndex(1);
  QCOMPARE(clics.count(), 1);
  l.definirIndex(7); // out of range: ignored
  QCOMPARE(l.index(), 1);
  l.definirIndex(-1);
  QCOMPARE(clics.count(), 2);
  QCOMPARE(l.index(), -1);
  l.definirIndex(2);
  l.vider(); // emptying raises nothing
  QCOMPARE(clics.count(), 3);
  QCOMPARE(l.index(), -1);
  QCOMPARE(l.nombre(), 0);
}

void TestToolkit::listeAjoutGardeLaSelection() {
  ListeTriee l;
  l.ajouterTous({"m", "z"});
  l.definirIndex(0);
  QSignalSpy clics(&l, &ListeTriee::clic);
  l.ajouter("a");
  QCOMPARE(l.texte(l.index()), QStringLiteral("m"));
  l.ajouterTous({"b", "c", "y"});
  QCOMPARE(l.texte(l.index()), QStringLiteral("m"));
  QCOMPARE(l.index(), 3);
  QCOMPARE(clics.count(), 0);
}

void TestToolkit::listeClicUtilisateur() {
  QWidget fenetre;
  ListeTriee l(&fenetre);
  l.setGeometry(0, 0, 200, 200);
  l.ajouterTous({"trois", "un", "deux"});
  fenetre.show();
  QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
  QSignalSpy clics(&l, &ListeTriee::clic);
  const QRect r = l.visualRect(l.model()->index(2, 0));
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, r.center());
  QCOMPARE(clics.count(), 1);
  QCOMPARE(l.texte(l.index()), QStringLiteral("un"));
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, r.center()); // same item: no change
  QCOMPARE(clics.count(), 1);
  QTest::keyClick(l.viewport(), Qt::Key_Up);
  QCOMPARE(clics.count(), 2);
  QCOMPARE(l.texte(l.index()), QStringLiteral("trois"));
}

void TestToolkit::deroulanteRemplissageNeSelectionneRien() {
  ListeDeroulante d;
  QSignalSpy clics(&d, &ListeDeroulante::clic);
  d.ajouter("b");
  QCOMPARE(d.index(), -1);
  d.vider();
  d.ajouterTous({"z", "y", "x"});
  QCOMPARE(d.index(), -1);
  QCOMPARE(clics.count(), 0);
  d.definirIndex(2);
  QCOMPARE(clics.count(), 1);
  d.ajouterTous({"a", "c"});
  QCOMPARE(d.texte(d.index()), QStringLiteral("z"));
  d.vider();
  QCOMPARE(d.index(), -1);
  QCOMPARE(clics.count(), 1);
}

void TestToolkit::deroulanteIndexGarde() {
  ListeDeroulante d;
  d.ajouterTous({"a", "b", "c"});
  QSignalSpy clics(&d, &ListeDeroulante::clic);
  d.definirIndex(0);
  d.definirIndex(0);
  QCOMPARE(clics.count(), 1);
  d.definirIndex(2);
  QCOMPARE(clics.count(), 2);
  d.definirIndex(-1);
  QCOMPARE(clics.count(), 3);
  QCOMPARE(d.index(), -1);
}

void TestToolkit::deroulanteChoixUtilisateur() {
  ListeDeroulante d;
  d.ajouterTous({"a", "b", "c"});
  d.definirIndex(0);
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QSignalSpy clics(&d, &ListeDeroulante::clic);
  QTest::keyClick(&d, Qt::Key_Down);
  QCOMPARE(clics.count(), 1);
  QCOMPARE(d.index(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestToolkit::zoneTexteGardee() {
  ZoneTexte z;
  QSignalSpy changes(&z, &ZoneTexte::change);
  z.vider();
  QCOMPARE(changes.count(), 0);
  z.definirTexte("Ligne 1\r\nLigne 2");
  QCOMPARE(changes.count(), 1);
  QCOMPARE(z.texte(), QStringLiteral("Ligne 1\r\nLigne 2"));
  z.definirTexte("Ligne 1\r\nLigne 2");
  QCOMPARE(changes.count(), 1);
  z.vider();
  QCOMPARE(changes.count(), 2);
  z.show();
  QTest::keyClicks(&z, "ab");
  QCOMPARE(changes.count(), 4);
  QCOMPARE(z.texte(), QStringLiteral("ab"));
}

void TestToolkit::zoneTexteMultiGardee() {
  ZoneTexteMulti z;
  QSignalSpy changes(&z, &ZoneTexteMulti::change);
  z.definirTexte("");
  QCOMPARE(changes.count(), 0);
  z.definirTexte("a\r\nb");
  QCOMPARE(changes.count(), 1);
  QCOMPARE(z.toPlainText(), QStringLiteral("a\nb"));
  z.definirTexte("a\r\nb"); // the widget would signal for the same text: the box does not
  QCOMPARE(changes.count(), 1);
  z.show();
  z.moveCursor(QTextCursor::End);
  QTest::keyClick(z.viewport(), Qt::Key_Return);
  QTest::keyClicks(z.viewport(), "c");
  QCOMPARE(changes.count(), 3);
  QCOMPARE(z.texte(), QStringLiteral("a\r\nb\r\nc"));
}

// ---------------------------------------------------------------------------------------------

void TestToolkit::defilementRegles() {
  // The code sets the bounds and the value one at a time; after each step, the value and the
  // number of changes raised so far.
  enum Reglage { Min, Max, Valeur };
  const struct {
    Reglage reglage;
    int argument, valeur, changes;
  } pas[] = {
      {Valeur, 1, 1, 1},
      {Valeur, 1, 1, 1}, // the same value: no change
      {Min, 1, 1, 1},
      {Max, 12, 1, 1},
      {Valeur, 12, 12, 2},
      // A new maximum below the value moves it: a change.
      {Max, 3, 3, 3},
      // A new minimum above the value moves it too.
      {Valeur, 1, 1, 4},
      {Min, 2, 2, 5},
      // The minimum may go above the maximum: the value stays between them.
      {Max, 0, 2, 5},
      {Min, 1, 1, 6},
      {Valeur, 0, 0, 7}, // between max 0 and min 1
      {Min, 0, 0, 7},
      // Values beyond the range are put at the nearest bound.
      {Max, 10, 0, 7},
      {Valeur, 50, 10, 8},
      // Not bound to 16 bits: a theme of more than 32767 documents is browsed to its end.
      {Max, 40000, 10, 8},
      {Min, -40000, 10, 8},
      {Valeur, 100000, 40000, 9},
  };
  Defilement d;
  QSignalSpy changes(&d, &Defilement::change);
  QCOMPARE(d.valeur(), 0);
  // The states side by side, so that a failure names the first step that went wrong.
  QStringList vus, attendus;
  const auto etat = [](int i, int valeur, int n) {
    return QStringLiteral("pas %1 : valeur %2, %3 changements").arg(i).arg(valeur).arg(n);
  };
  for (int i = 0; i < int(std::size(pas)); ++i) {
    const auto& p = pas[i];
    switch (p.reglage) {
    case Min:
      d.definirMin(p.argument);
      QCOMPARE(d.mini(), p.argument);
      break;
    case Max:
      d.definirMax(p.argument);
      QCOMPARE(d.maxi(), p.argument);
      break;
    case Valeur: d.definirValeur(p.argument); break;
    }
    vus.append(etat(i, d.valeur(), int(changes.count())));
    attendus.append(etat(i, p.valeur, p.changes));
  }
  QCOMPARE(vus, attendus);
}

void TestToolkit::defilementPlageUnSeulChangement() {
  Defilement d;
  d.definirPlage(1, 12, 12);
  QSignalSpy changes(&d, &Defilement::change);
  QList<int> vues;
  connect(&d, &Defilement::change, [&] { vues.append(d.valeur()); });
  // Set one by one, the smaller maximum would first move the value to 3.
  d.definirPlage(1, 3, 1);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(vues, QList<int>{1});
  d.definirPlage(1, 3, 1);
  QCOMPARE(changes.count(), 1);
}

void TestToolkit::defilementUtilisateur() {
  Defilement d;
  d.definirPas(1, 10);
  d.definirPlage(1, 40, 5);
  QSignalSpy changes(&d, &Defilement::change);
  d.triggerAction(QAbstractSlider::SliderPageStepAdd);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(d.valeur(), 15);
  d.triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(d.valeur(), 14);
  QCOMPARE(changes.count(), 2);
  d.triggerAction(QAbstractSlider::SliderToMinimum);
  QCOMPARE(d.valeur(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestToolkit::seamDesBoites() {
  OublierQuestions();
  QList<Question> vues;
  Repondeur r;
  r.message = [&](const Question& q) {
    vues.append(q);
    return Reponse::Annuler;
  };
  r.saisie = [&](const Question& q) -> std::optional<QString> {
    if (q.proposition == "annule") return std::nullopt;
    return QStringLiteral("réponse");
  };
  InstallerRepondeur(r);
  QCOMPARE(Message(nullptr, "Sûr ?", Boutons::OkAnnuler, Icone::Question, "Titre"), Reponse::Annuler);
  // A box with OK alone can only answer OK.
  QCOMPARE(Message(nullptr, "Info", Boutons::Ok, Icone::Information, "Titre"), Reponse::Ok);
  QCOMPARE(Saisir(nullptr, "Nom :", "Titre", "x"), std::optional<QString>(QStringLiteral("réponse")));
  QCOMPARE(Saisir(nullptr, "Nom :", "Titre", "annule"), std::optional<QString>());
  RetirerRepondeur();

  const QList<Question>& posees = QuestionsPosees();
  QCOMPARE(posees.size(), 4);
  QCOMPARE(posees[0].texte, QStringLiteral("Sûr ?"));
  QCOMPARE(posees[0].titre, QStringLiteral("Titre"));
  QCOMPARE(posees[0].icone, Icone::Question);
  QCOMPARE(posees[0].boutons, Boutons::OkAnnuler);
  QVERIFY(!posees[0].saisie);
  QVERIFY(posees[2].saisie);
  QCOMPARE(posees[2].proposition, QStringLiteral("x"));
  QCOMPARE(vues.size(), 2);
  OublierQuestions();
  QCOMPARE(QuestionsPosees().size(), 0);
}

void TestToolkit::sablier() {
  InstallerSablier();
  QVERIFY(QApplication::overrideCursor() == nullptr);
  {
    orv::Attente attente;
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  QVERIFY(QApplication::overrideCursor() == nullptr);
  orv::DefinirCrochetsAttente({});
}

// Each failure's message says what was left undone, in the words of the operation.
void TestToolkit::messagesDesEchecs() {
  using orv::Erreur;
  using orv::ui::Action;
  using orv::ui::MessageErreur;
  for (auto e : {Erreur::EcritureImpossible, Erreur::InstallationImpossible, Erreur::NomInvalide}) {
    QVERIFY(!MessageErreur(e, Action::Creation).contains(QStringLiteral("modifié")));
    QVERIFY(MessageErreur(e, Action::Creation).contains(QStringLiteral("n'a pas été créé")));
    QVERIFY(MessageErreur(e).contains(QStringLiteral("n'a pas été modifié")));
  }
  const QString dossier = MessageErreur(Erreur::DossierALaPlace, Action::Export, "Sortie_document_unique.txt");
  QVERIFY(dossier.contains(QStringLiteral("« Sortie_document_unique.txt »")));
  QVERIFY(!dossier.contains(QStringLiteral("disque plein")));
  QVERIFY(MessageErreur(Erreur::ThemeOccupe).contains(QStringLiteral("en cours de modification par un autre programme")));
}

// ---------------------------------------------------------------------------------------------
// Names for a screen reader
// ---------------------------------------------------------------------------------------------

namespace {

using namespace orv::ui::tables;

// A small window with one control per way of naming it.
constexpr Controle TableNoms[] = {
    {"Trait_0", Genre::Trait, 0, 2300, 3000, 2300, Defaut, nullptr, nullptr, nullptr, Normal, 0xC000C0},
    {"Etiq_A", Etiquette, 0, 0, 900, 255, Defaut, "&Titre :"},
    {"Option_A", Option, 960, 0, 255, 315, Defaut, "Option1"},
    {"Zone_A", Zone, 1300, 0, 3000, 315, Defaut},
    {"Etiq_B", Etiquette, 0, 600, 3000, 255, Defaut, "Mots  clés"},
    {"Liste_B", Liste, 0, 900, 3000, 1000, Defaut},
    {"Btn_X", Bouton, 3100, 900, 375, 315, Arial12Gras, "X", "Supprimer le mot clé"},
    {"Btn_F", Bouton, 3500, 900, 375, 315, Wingdings12, "\xE8", "Ajouter le mot clé"},
    {"Btn_T", Bouton, 3900, 900, 900, 315, Defaut, "&Tout", "Montre tout"},
    {"Zone_B", Zone, 0, 2000, 3000, 315, Defaut, nullptr, "Saisir un mot"},
    {"Zone_C", Zone, 3100, 2000, 1000, 315, Defaut, nullptr, nullptr, nullptr, Cache},
    {"Defil", Genre::Defilement, 0, 2400, 3000, 315, Defaut},
    {"Zone_D", Zone, 3100, 2400, 1000, 315, Defaut},
};
constexpr NomLecteur NomsEssai[] = {{"Defil", "Défilement des mots"}};

std::unique_ptr<QWidget> FenetreNoms() {
  auto w = std::make_unique<QWidget>();
  ConstruireFenetre(w.get(), QStringLiteral("Essai"), QStringLiteral("Fenêtre d'essai"), Qt::Window, 6000, 3000,
                    TableNoms, NomsEssai);
  return w;
}

} // namespace

// Each way of naming: the label on the line (access-key mark and colon dropped, an option button
// passed over) or above, the caption of a button, the tooltip of a glyph button or of a box, the
// window's own list; nothing for a box that nothing names.
void TestToolkit::nomsPourLecteur_data() {
  QTest::addColumn<QString>("controle");
  QTest::addColumn<QString>("nom");
  QTest::newRow("boîte, étiquette à gauche") << "Zone_A" << "Titre";
  QTest::newRow("option, étiquette à gauche") << "Option_A" << "Titre";
  QTest::newRow("liste, étiquette au-dessus") << "Liste_B" << "Mots clés";
  QTest::newRow("bouton « X »") << "Btn_X" << "Supprimer le mot clé";
  QTest::newRow("bouton flèche") << "Btn_F" << "Ajouter le mot clé";
  QTest::newRow("bouton à légende") << "Btn_T" << "Tout";
  QTest::newRow("boîte à bulle") << "Zone_B" << "Saisir un mot";
  QTest::newRow("liste de la fenêtre") << "Defil" << "Défilement des mots";
  QTest::newRow("rien ne la nomme") << "Zone_D" << "";
}

void TestToolkit::nomsPourLecteur() {
  QFETCH(QString, controle);
  QFETCH(QString, nom);
  const auto w = FenetreNoms();
  QCOMPARE(Controle_(w.get(), controle)->accessibleName(), nom);
}

// The window is a window named by its caption; the hidden box and the line are not in the tree.
void TestToolkit::arbreDuLecteur() {
  const auto w = FenetreNoms();
  w->show();
  QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(w.get());
  QCOMPARE(fenetre->role(), QAccessible::Window);
  QCOMPARE(fenetre->text(QAccessible::Name), QStringLiteral("Fenêtre d'essai"));
  QStringList enfants;
  for (int i = 0; i < fenetre->childCount(); ++i) enfants.append(fenetre->child(i)->object()->objectName());
  QCOMPARE(enfants, (QStringList{"Etiq_A", "Option_A", "Zone_A", "Etiq_B", "Liste_B", "Btn_X", "Btn_F", "Btn_T",
                                 "Zone_B", "Defil", "Zone_D"}));
  QCOMPARE(fenetre->indexOfChild(QAccessible::queryAccessibleInterface(Controle_(w.get(), "Zone_B"))), 8);
}

// In a shared folder each message says what stands in the way and what the user can do: why the
// lock cannot be used, which name a folder occupies, for how long another program has held the
// theme, and that no backup exists when none could be made.
void TestToolkit::messagesDUnDossierPartage() {
  using orv::Erreur;
  using orv::Obstacle;
  using orv::ui::MessageErreur;
  const struct { Obstacle obstacle; const char* mots; } verrous[] = {
      {Obstacle::Droits, "n'a pas le droit d'écrire"}, {Obstacle::DossierProtege, "protégé en écriture"},
      {Obstacle::LienSymbolique, "lien symbolique"}, {Obstacle::Dossier, "Un dossier occupe"},
      {Obstacle::Special, "fichier spécial"}, {Obstacle::Systeme, "Le système refuse"},
  };
  for (const auto& v : verrous) {
    orv::NoterCirconstances({".orv2-verrous", v.obstacle, -1});
    const QString m = MessageErreur(Erreur::VerrouInutilisable);
    QVERIFY2(m.contains(QString::fromUtf8(v.mots)), qPrintable(m));
    QVERIFY(m.contains(QStringLiteral("« .orv2-verrous »")));
    QVERIFY(m.contains(QStringLiteral("n'a pas été modifié")));
  }
  orv::NoterCirconstances({"Temp.dat", Obstacle::Dossier, -1});
  QVERIFY(MessageErreur(Erreur::DossierALaPlace).contains(QStringLiteral("Un dossier nommé « Temp.dat »")));
  QVERIFY(!MessageErreur(Erreur::DossierALaPlace).contains(QStringLiteral("disque plein")));
  orv::NoterCirconstances({"t.txt", Obstacle::Aucun, 42});
  QVERIFY(MessageErreur(Erreur::ThemeOccupe).contains(QStringLiteral("depuis 42 secondes")));
  QVERIFY(!MessageErreur(Erreur::ThemeOccupe).contains(QStringLiteral("dans un instant")));
  orv::NoterCirconstances({"t.txt", Obstacle::Aucun, 1});
  QVERIFY(MessageErreur(Erreur::ThemeOccupe).contains(QStringLiteral("dans un instant")));
  orv::NoterCirconstances({"t.txt", Obstacle::LienSymbolique, -1});
  QVERIFY(MessageErreur(Erreur::LienEtranger).contains(QStringLiteral("« t.txt » est un lien symbolique créé par un "
                                                                      "autre compte")));
  orv::NoterCirconstances({"t.old", Obstacle::Dossier, -1});
  const QString sans = MessageErreur(Erreur::SansSauvegarde);
  QVERIFY(sans.contains(QStringLiteral("aucun fichier « .old »")));
  QVERIFY(sans.contains(QStringLiteral("Un dossier nommé « t.old »")));
  QVERIFY(orv::ui::MessageAvis({orv::Avis::Genre::VerrousAbsents, "/d"})
              .contains(QStringLiteral("n'y est pas protégée")));
  // Another program's append that could not be carried over: in the backup, or lost.
  orv::NoterCirconstances({"t.old"});
  QVERIFY(MessageErreur(Erreur::ReportImpossible).contains(QStringLiteral("à la fin de la sauvegarde « t.old »")));
  orv::NoterCirconstances({});
  QVERIFY(MessageErreur(Erreur::ReportImpossible).contains(QStringLiteral("cet ajout est perdu")));
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
