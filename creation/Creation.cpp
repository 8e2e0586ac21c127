#include "Creation.h"

#include "Cp1252.h"
#include "Navigation.h"
#include "Dialogues.h"
#include "Echecs.h"
#include "Edition.h"
#include "Fic_LanceurApplications.h"
#include "Mesures.h"
#include "Procedures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QProgressDialog>
#include <algorithm>
#include <cstring>
#include <optional>

namespace orv {

using namespace orv::ui;

namespace {

const QColor Blanc(255, 255, 255);
const QColor Lavande(207, 207, 255);
const QColor Vert(0, 192, 0);
const QColor Bleu(0, 0, 255);
const QString Arial = QStringLiteral("Arial");
const QString Courier = QStringLiteral("Courier New");
// The arrows of the symbol font are drawn as Unicode arrows, from a font that has them.
const QString PoliceFleches = QStringLiteral("DejaVu Sans");

constexpr int LongueurMaxTexte = 65000;

// The stress test's limits, as its questions tell them.
constexpr int MaxFichesStress = 30000;
constexpr int MaxCaracteresStress = 65535;

// Told when a document command needs a theme and none is open.
const QString CreezUnTheme = QStringLiteral(
    "Aucun thème n'est ouvert : créez d'abord un thème (saisissez son titre sous « Thèmes », puis cliquez "
    "sur la flèche « Ajouter le thème »).");

QString Nom(const char* tableau, int i) { return NomIndexe(tableau, i); }

// A web address as the link label shows it: without its scheme and its final "/".
QString AdresseAffichee(QString adresse) {
  for (const char* schema : {"https://", "http://"})
    if (adresse.startsWith(QLatin1String(schema))) adresse.remove(0, static_cast<qsizetype>(std::strlen(schema)));
  if (adresse.endsWith(u'/')) adresse.chop(1);
  return adresse;
}

// The identifier of a title entry: the text after its last blank.
QString IdentifiantEntree(const QString& entree) { return entree.mid(entree.lastIndexOf(u' ') + 1); }

// Index of the item whose text is exactly this one (letter case significant), or -1.
template <class Liste> int IndexExact(const Liste* liste, const QString& texte) {
  const QStringList& items = liste->modele()->items();
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i] == texte) return static_cast<int>(i);
  return -1;
}

// The progress of a long maintenance operation: a dialog that shows once the work has run for
// the given time, and the running of pending events so that the window stays painted.
class SuiviProgression {
public:
  SuiviProgression(QWidget* fenetre, const QString& texte, bool annulable, int delai)
      : dialogue_(texte, annulable ? QStringLiteral("Annuler") : QString(), 0, 1000, fenetre) {
    dialogue_.setObjectName(QStringLiteral("Progression"));
    dialogue_.setWindowTitle(fenetre->windowTitle());
    if (!annulable) dialogue_.setCancelButton(nullptr);
    dialogue_.setWindowModality(Qt::WindowModal);
    dialogue_.setAutoClose(false);
    dialogue_.setAutoReset(false);
    dialogue_.setMinimumDuration(delai);
    dialogue_.setValue(0);
  }

  bool operator()(std::uint64_t fait, std::uint64_t total) {
    if (total > 0) {
      const auto pourMille = static_cast<int>(std::min<std::uint64_t>(1000, fait * 1000 / total));
      if (pourMille != dialogue_.value()) dialogue_.setValue(pourMille);
    }
    QCoreApplication::processEvents();
    return !dialogue_.wasCanceled();
  }

  Progression fonction() {
    return [this](std::uint64_t fait, std::uint64_t total) { return (*this)(fait, total); };
  }

private:
  QProgressDialog dialogue_;
};

// The characters of a text that the theme files cannot hold, each once, in their order.
QStringList CaracteresNonRepresentables(const QString& texte) {
  QStringList r;
  for (const char32_t c : texte.toUcs4()) {
    const QString car = QString::fromUcs4(&c, 1);
    if (!RepresentableCp1252(car) && !r.contains(car)) r.append(car);
  }
  return r;
}

} // namespace

Creation::Creation(const QString& dossier, QWidget* parent) : QDialog(parent) {
  ouvrirAdresse = [](const QString& adresse) { orv::OuvrirDocument(adresse); };
  cheminApplication_ = dossier;
  if (!cheminApplication_.endsWith(u'/')) cheminApplication_.append(u'/');
  session_ = std::make_unique<SessionEdition>(this->dossier());
  construire();
  qApp->installEventFilter(this);
  // A theme with other names (hard links) is rewritten only once the user agrees to separate them.
  DefinirAccordSeparation([this](std::string_view fichier) {
    return ui::Message(this,
                       QStringLiteral("Le fichier du thème « %1 » a d'autres noms (liens physiques). Le modifier "
                                      "lui donne un contenu à lui : ses autres noms garderont l'ancien contenu.\n"
                                      "Voulez-vous continuer ?")
                           .arg(DeCp1252(fichier)),
                       Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok;
  });
  charger();
  Timer1->start();
}

Creation::~Creation() {
  DefinirAccordSeparation({});
  qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

QPushButton* Creation::bouton(QWidget* parent, const char* nom, const QString& texte, int g, int h, int l, int ht,
                              const QFont& police, const QString& bulle) {
  auto* b = new QPushButton(texte, parent);
  b->setObjectName(QLatin1String(nom));
  Placer(b, g, h, l, ht);
  b->setFont(police);
  b->setAutoDefault(false);
  b->setDefault(false);
  if (!bulle.isEmpty()) b->setToolTip(bulle);
  return b;
}

void Creation::construire() {
  setObjectName(QStringLiteral("Creation"));
  setWindowTitle(Titre());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  FondOpaque(this, Blanc);
  TailleFixeTwips(this, 14010, 9570);
  CentrerALOuverture(this);

  const QFont fleche = Police(PoliceFleches, 12);
  const QFont croix = Police(Arial, 12, true);
  const QFont arial = Police(Arial, 9.75);

  auto etiquette = [this](QWidget* parent, int i, const QString& texte, int g, int h, int l, int ht,
                          const QFont& police, Qt::Alignment alignement) {
    auto* e = new QLabel(texte, parent);
    e->setObjectName(Nom("Etiq", i));
    Placer(e, g, h, l, ht);
    e->setFont(police);
    e->setAlignment(alignement | Qt::AlignTop);
    Etiq[static_cast<std::size_t>(i)] = e;
    return e;
  };

  // The rectangles first: they lie behind every control.
  auto* forme1 = new Rectangle(this, 240, 2340, 11595, 7095, Lavande);
  forme1->setObjectName(Nom("Shape1", 1));
  auto* forme0 = new Rectangle(this, 11940, 2340, 1935, 7095, Lavande);
  forme0->setObjectName(Nom("Shape1", 0));

  // The frame of themes and navigation; its children are placed relative to it.
  Support = new QFrame(this);
  Support->setObjectName(QStringLiteral("Support"));
  Support->setFrameShape(QFrame::NoFrame);
  Placer(Support, 240, 120, 13695, 2175);
  // Its foreground colour would only draw a caption, which it has none of: the controls inside
  // keep the usual text colour.
  FondOpaque(Support, Lavande);

  btn_Consultation = bouton(Support, "btn_Consultation", SymboleWingdings(0xE7), 180, 120, 375, 315, fleche,
                            QStringLiteral("Retour à la consultation"));
  etiquette(Support, 6, QStringLiteral("Thèmes"), 1080, 240, 975, 255, arial, Qt::AlignLeft);
  Saisie_Theme = Creer<ZoneTexte>(Support, QStringLiteral("Saisie_Theme"), 120, 600, 3015, 315);
  Saisie_Theme->setToolTip(QStringLiteral("Saisir Le titre d'un nouveau thème"));
  Btn_ThemeSupprimer = bouton(Support, "Btn_ThemeSupprimer", QStringLiteral("X"), 3240, 120, 375, 315, croix,
                              QStringLiteral("Supprimer le thème"));
  Btn_ThemeNouveau = bouton(Support, "Btn_ThemeNouveau", SymboleWingdings(0xE8), 3240, 600, 375, 315, fleche,
                            QStringLiteral("Ajouter le thème"));
  Liste_themes = Creer<ListeTriee>(Support, QStringLiteral("Liste_themes"), 3720, 120, 9795, 1050);
  Liste_themes->setFont(Police(Courier, 11.25));
  CouleurFond(Liste_themes, Blanc);
  etiquette(Support, 8, QStringLiteral("Ajoutez ici un nouveau titre"), 120, 960, 3015, 255,
            Police(Arial, 8.25, false, true), Qt::AlignLeft);
  Saisie_Titre = Creer<ZoneTexte>(Support, QStringLiteral("Saisie_Titre"), 120, 1260, 3015, 315);
  Saisie_Titre->setToolTip(QStringLiteral("Saisir le titre d'un nouveau document"));
  Btn_DocumentNouveau = bouton(Support, "Btn_DocumentNouveau", SymboleWingdings(0xE8), 3240, 1260, 375, 315, fleche,
                               QStringLiteral("Nouveau document"));
  Liste_titres = Creer<ListeDeroulante>(Support, QStringLiteral("Liste_titres"), 3660, 1260, 9855, 375);
  Liste_titres->setFont(Police(Courier, 11.25));
  etiquette(Support, 7, QStringLiteral("Documents du thème"), 1080, 1680, 1995, 255, arial, Qt::AlignLeft);
  Btn_StressTest = bouton(Support, "Btn_StressTest", QStringLiteral("S"), 180, 1740, 375, 315, croix,
                          QStringLiteral("Stress test"));
  Btn_Trier = bouton(Support, "Btn_Trier", QStringLiteral("T"), 600, 1740, 375, 315, croix,
                     QStringLiteral("Trier le fichier dans l'ordre des titres pour une recherche plus rapide"));
  Btn_DocumentSupprimer = bouton(Support, "Btn_DocumentSupprimer", QStringLiteral("X"), 3240, 1740, 375, 315, croix,
                                 QStringLiteral("Supprimer le document"));
  Defilement_titres = CreerDefilementTitres(Support, 3660, 1740, 8175, 315);
  Etiq_Position = CreerEtiquettePosition(Support, 11940, 1740, 1515, 315);
  CouleurTexte(Etiq_Position, palette().color(QPalette::WindowText));

  // The document.
  etiquette(this, 1, QStringLiteral("Titre :"), 360, 2640, 975, 255, arial, Qt::AlignRight);
  etiquette(this, 4, QStringLiteral("Texte :"), 360, 3120, 975, 255, arial, Qt::AlignRight);
  etiquette(this, 2, QStringLiteral("Auteur/ref :"), 360, 7920, 975, 255, arial, Qt::AlignRight);
  etiquette(this, 3, QStringLiteral("Mots clés :"), 360, 8400, 975, 255, arial, Qt::AlignRight);
  const struct {
    int g, h, l, ht;
  } places[5] = {{10260, 2640, 1155, 375}, {1440, 2640, 8775, 375}, {1440, 3120, 9975, 4695},
                 {1440, 7920, 9975, 375},  {1920, 8400, 9495, 375}};
  for (int i = 0; i < 5; ++i) {
    QWidget* boite;
    if (i == 2) {
      SaisieTexte = new ZoneTexteMulti(this);
      boite = SaisieTexte;
    } else {
      auto* z = new ZoneTexte(this);
      // The identifier and the keywords are written by code only.
      z->setReadOnly(i == 0 || i == 4);
      SaisieLigne[static_cast<std::size_t>(i)] = z;
      boite = z;
    }
    boite->setObjectName(Nom("Saisie", i));
    Placer(boite, places[i].g, places[i].h, places[i].l, places[i].ht);
    boite->setFont(i == 0 ? Police(QStringLiteral("MS Sans Serif"), 9.75) : arial);
    boite->setProperty("Tag", QString::fromLatin1(TagsChamps[i].data(), static_cast<qsizetype>(TagsChamps[i].size())));
  }
  Btn_CopierInterne = bouton(this, "Btn_CopierInterne", QStringLiteral("Copier"), 420, 3720, 735, 315, arial,
                             QStringLiteral("Copier le document dans le presse-papier"));
  Btn_CollerInterne = bouton(this, "Btn_CollerInterne", QStringLiteral("Coller"), 420, 4140, 735, 315, arial,
                             QStringLiteral("Insérer le document depuis le presse-papier"));
  PPapierInterne = Creer<QLabel>(this, QStringLiteral("PPapierInterne"), 360, 4860, 855, 495);
  PPapierInterne->hide();
  Btn_MotCleSupprimer = bouton(this, "Btn_MotCleSupprimer", QStringLiteral("X"), 1440, 8400, 375, 375, croix,
                               QStringLiteral("Supprimer tous les mots clés de ce document"));
  Btn_MotCleAjouter = bouton(this, "Btn_MotCleAjouter", SymboleWingdings(0xE7), 11520, 8400, 375, 375, fleche,
                             QStringLiteral("Ajouter le mot cle sélectionné au document"));
  Btn_MotCleAjouter->setEnabled(false);

  // The keyword vocabulary.
  etiquette(this, 5, QStringLiteral("Mots clés"), 12360, 2340, 975, 255, arial, Qt::AlignRight);
  Saisie_MotCle = Creer<ZoneTexte>(this, QStringLiteral("Saisie_MotCle"), 12000, 2580, 1815, 375);
  Saisie_MotCle->setFont(arial);
  Saisie_MotCle->setToolTip(QStringLiteral("Saisir un mot clé à ajouter à la liste"));
  Btn_ListeMotsClesAjouter = bouton(this, "Btn_ListeMotsClesAjouter", SymboleWingdings(0xEA), 12300, 3060, 375, 375,
                                    fleche, QStringLiteral("Ajouter le mot clé à la liste"));
  Btn_ListeMotsClesSupprimer = bouton(this, "Btn_ListeMotsClesSupprimer", QStringLiteral("X"), 12720, 3060, 375, 375,
                                      croix, QStringLiteral("Supprimer le mot clé sélectionné de la liste"));
  Btn_ListeMotsClesModifier = bouton(this, "Btn_ListeMotsClesModifier", SymboleWingdings(0xE9), 13140, 3060, 375, 375,
                                     fleche, QStringLiteral("Modifier le mot clé"));
  Btn_ListeMotsClesAjouter->setEnabled(false);
  Btn_ListeMotsClesSupprimer->setEnabled(false);
  Btn_ListeMotsClesModifier->setEnabled(false);
  Liste_MotsCles = Creer<ListeTriee>(this, QStringLiteral("Liste_MotsCles"), 12000, 3540, 1815, 5700);
  Liste_MotsCles->setFont(Police(Arial, 8.25));

  // The foot of the window.
  Etiq_NbCar = new QLabel(QStringLiteral("0 caractère"), this);
  Etiq_NbCar->setObjectName(QStringLiteral("Etiq_NbCar"));
  Placer(Etiq_NbCar, 960, 8940, 2835, 255);
  Etiq_NbCar->setFont(arial);
  Etiq_NbCar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Btn_DocumentEnregistrer = bouton(this, "Btn_DocumentEnregistrer", QStringLiteral("Enregistrer le document"), 3840,
                                   8880, 2715, 435, arial, QString());
  CouleurFond(Btn_DocumentEnregistrer, Vert);
  Btn_DocumentAnnuler =
      bouton(this, "Btn_DocumentAnnuler", QStringLiteral("Annuler"), 6600, 8880, 2055, 435, arial, QString());
  Etiq_LienSite = Creer<Image>(this, QStringLiteral("Etiq_LienSite"), 9240, 8940, 2115, 255);
  Etiq_LienSite->setText(AdresseAffichee(QString::fromLatin1(AdresseSiteAuteur)));
  Etiq_LienSite->setFont(Police(Arial, 9.75, false, true));
  Etiq_LienSite->setAlignment(Qt::AlignRight | Qt::AlignTop);
  CouleurTexte(Etiq_LienSite, Bleu);
  Etiq_LienSite->setCursor(Qt::ArrowCursor);
  Etiq_LienSite->setToolTip(QStringLiteral("Le site de l'auteur"));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);

  // Events.
  connect(Liste_themes, &ListeTriee::clic, this, &Creation::clicTheme);
  connect(Liste_titres, &ListeDeroulante::clic, this, &Creation::clicTitre);
  connect(Defilement_titres, &Defilement::change, this, &Creation::changeDefilement);
  for (auto* z : SaisieLigne)
    if (z) connect(z, &ZoneTexte::change, this, &Creation::changeSaisie);
  connect(SaisieTexte, &ZoneTexteMulti::change, this, &Creation::changeSaisie);
  SaisieTexte->definirLongueurMax(LongueurMaxTexte);
  connect(SaisieTexte, &ZoneTexteMulti::refus, this, &Creation::refusTexteTropLong);
  connect(Saisie_MotCle, &ZoneTexte::change, this, &Creation::changeSaisieMotCle);
  connect(Timer1, &QTimer::timeout, this, &Creation::MajEtat);
  connect(btn_Consultation, &QPushButton::clicked, this, &Creation::close);
  connect(Etiq_LienSite, &Image::clic, this, &Creation::clicLien);
  connect(Btn_ThemeNouveau, &QPushButton::clicked, this, &Creation::ajouterTheme);
  connect(Btn_ThemeSupprimer, &QPushButton::clicked, this, &Creation::supprimerTheme);
  connect(Btn_DocumentNouveau, &QPushButton::clicked, this, &Creation::nouveauDocument);
  connect(Btn_DocumentEnregistrer, &QPushButton::clicked, this, &Creation::enregistrerDocument);
  connect(Btn_DocumentAnnuler, &QPushButton::clicked, this, &Creation::annulerDocument);
  connect(Btn_DocumentSupprimer, &QPushButton::clicked, this, &Creation::supprimerDocument);
  connect(Btn_CopierInterne, &QPushButton::clicked, this, &Creation::copierInterne);
  connect(Btn_CollerInterne, &QPushButton::clicked, this, &Creation::collerInterne);
  connect(Btn_ListeMotsClesAjouter, &QPushButton::clicked, this, &Creation::ajouterMotCleListe);
  connect(Btn_ListeMotsClesModifier, &QPushButton::clicked, this, &Creation::modifierMotCleListe);
  connect(Btn_ListeMotsClesSupprimer, &QPushButton::clicked, this, &Creation::supprimerMotCleListe);
  connect(Btn_MotCleAjouter, &QPushButton::clicked, this, &Creation::ajouterMotCleDocument);
  connect(Btn_MotCleSupprimer, &QPushButton::clicked, this, &Creation::supprimerMotsClesDocument);
  connect(Btn_Trier, &QPushButton::clicked, this, &Creation::trier);
  connect(Btn_StressTest, &QPushButton::clicked, this, &Creation::stressTest);
}


// ---------------------------------------------------------------------------------------------
// Busy state, closing
// ---------------------------------------------------------------------------------------------

bool Creation::eventFilter(QObject* objet, QEvent* e) {
  if (occupe_ == 0 || !objet->isWidgetType()) return false;
  switch (e->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Shortcut:
  case QEvent::ShortcutOverride:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
    break;
  default:
    return false;
  }
  // Input to this window or to a pop-up of one of its controls is dropped; the boxes that the
  // operation itself shows (progress, messages) are dialogs of their own and stay usable.
  for (auto* w = static_cast<QWidget*>(objet); w; w = w->parentWidget()) {
    if (w == this) return true;
    if (qobject_cast<QDialog*>(w)) return false;
  }
  return false;
}

void Creation::closeEvent(QCloseEvent* e) {
  if (occupe_ > 0) {
    // A file operation is running and lets events run: closing now would pull the window from
    // under it.  The close is refused; the user closes the window once the work is over.
    e->ignore();
    return;
  }
  if (enEdition_) {
    // An edit is never dropped without the user's word.
    const Reponse r = ui::Message(this,
                                  QStringLiteral("Le document en cours de modification n'a pas été enregistré.\n"
                                                 "Voulez-vous l'enregistrer avant de fermer la fenêtre ?"),
                                  Boutons::EnregistrerAbandonnerAnnuler, Icone::Question, windowTitle());
    if (r == Reponse::Annuler || (r == Reponse::Ok && !enregistrerDocument())) {
      e->ignore();
      return;
    }
  }
  Timer1->stop();
  session_->terminer();
  NettoyerFichiersTemporaires(dossier());
  QDialog::closeEvent(e);
}

void Creation::keyPressEvent(QKeyEvent* e) {
  // The window closes by its button or its close box only; Escape does not drop the edit.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Creation::clicLien() {
  if (ouvrirAdresse) ouvrirAdresse(QString::fromLatin1(AdresseSiteAuteur));
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

std::filesystem::path Creation::dossier() const {
  return std::filesystem::path(QFile::encodeName(cheminApplication_).toStdString());
}

std::string Creation::fichierOctets() const { return VersCp1252(fichierTheme_); }

bool Creation::themeCourant() const { return !fichierTheme_.isEmpty(); }

QString Creation::texteSaisie(int i) const {
  return i == 2 ? SaisieTexte->texte() : SaisieLigne[static_cast<std::size_t>(i)]->texte();
}

void Creation::definirSaisie(int i, const QString& texte) {
  if (i == 2)
    SaisieTexte->definirTexte(texte);
  else
    SaisieLigne[static_cast<std::size_t>(i)]->definirTexte(texte);
}

void Creation::listerTitres() {
  noterTheme();
  Liste_titres->vider();
  Liste_titres->ajouterTous(DeCp1252(ListerTitres(dossier(), fichierOctets())));
}

void Creation::noterTheme() {
  empreinte_ = themeCourant() ? EmpreinteDe(dossier() / fichierOctets()) : Empreinte{};
}

void Creation::suivreLeTheme() {
  if (occupe_ > 0 || enEdition_ || !motCleEnCours_.isEmpty() || !themeCourant() || Liste_themes->index() < 0) return;
  if (EmpreinteDe(dossier() / fichierOctets()) == empreinte_) return;
  relireTheme();
}

void Creation::relireTheme() {
  // The displayed document stays displayed when it is still in the file.
  const QString affiche = texteSaisie(0);
  Occupation occupation(*this);
  listerTitres();
  Liste_MotsCles->vider();
  if (Liste_titres->nombre() == 0) {
    ViderEdition();
    Defilement_titres->definirMax(0);
    Defilement_titres->definirMin(0);
    ligneDocument_ = 0;
  } else {
    selectionnerIdentifiant(affiche);
    if (Liste_titres->index() < 0) Liste_titres->definirIndex(0);
    MajPosition();
    Liste_MotsCles->ajouterTous(DeCp1252(ListerMotsCles(dossier(), fichierOctets())));
  }
  enEdition_ = false;
}

void Creation::selectionnerIdentifiant(const QString& identifiant) {
  const QStringList& items = Liste_titres->modele()->items();
  for (qsizetype i = 0; i < items.size(); ++i)
    if (IdentifiantEntree(items[i]) == identifiant) {
      Liste_titres->definirIndex(static_cast<int>(i));
      return;
    }
}

void Creation::signalerErreur(Erreur erreur, Action action) {
  ui::SignalerErreur(this, erreur, action);
}

bool Creation::accepterCaracteres(const QString& texte) {
  const QStringList perdus = CaracteresNonRepresentables(texte);
  if (perdus.isEmpty()) return true;
  return ui::Message(this,
                     QStringLiteral("Ces caractères ne peuvent pas être enregistrés dans un fichier de thème : %1\n"
                                    "OK : les enregistrer remplacés par « ? ».\n"
                                    "Annuler : revenir à la saisie sans rien enregistrer.")
                         .arg(perdus.join(QStringLiteral("  "))),
                     Boutons::OkAnnuler, Icone::Exclamation, windowTitle()) == Reponse::Ok;
}

QString Creation::textesBoites() const {
  QString t;
  for (int k = 0; k < 5; ++k) t += texteSaisie(k);
  return t;
}

QString Creation::identifiantLibre() const {
  // An identifier that neither the title list nor the theme file holds.
  const auto duTheme = creation::IdentifiantsDuTheme(dossier(), fichierOctets());
  return DeCp1252(creation::IdentifiantLibre([&](std::string_view id) {
    return duTheme.count(std::string(id)) > 0 || IdentifiantPresent(DeCp1252(id));
  }));
}

void Creation::appliquerMode() {
  Btn_DocumentEnregistrer->setVisible(enEdition_);
  Btn_DocumentAnnuler->setVisible(enEdition_);
  // With no theme open the frame stays usable while editing: creating or choosing a theme is the
  // way on, and the document typed is kept for it (clicTheme).
  Support->setEnabled(!enEdition_ || !themeCourant());
}

// ---------------------------------------------------------------------------------------------
// Loading and browsing
// ---------------------------------------------------------------------------------------------

void Creation::charger() {
  Liste_themes->ajouterTous(DeCp1252(ListerThemes(dossier())));
  // Selecting the first theme raises the list's click, which loads it.
  if (Liste_themes->nombre() > 0) Liste_themes->definirIndex(0);
}

void Creation::ChoisirTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  Occupation occupation(*this);
  ViderEdition();
  Liste_titres->vider();
  Liste_MotsCles->vider();
  const QString entree = Liste_themes->texte(choisi);
  fichierTheme_ = DeCp1252(FichierDeEntree(VersCp1252(entree)));
  // No document of this theme is displayed yet.
  ligneDocument_ = 0;
  if (!FichierExiste(dossier() / fichierOctets()))
    ui::Message(this, MessageThemeIntrouvable(fichierTheme_), Boutons::Ok, Icone::Exclamation, windowTitle());

  listerTitres();
  if (Liste_titres->nombre() == 0) {
    Defilement_titres->definirMax(0);
    Defilement_titres->definirMin(0);
    enEdition_ = false;
  } else {
    Defilement_titres->definirMin(1);
    Liste_titres->definirIndex(0);
    MajPosition();
    Liste_MotsCles->ajouterTous(DeCp1252(ListerMotsCles(dossier(), fichierOctets())));
  }
  motCleEnCours_.clear();
}

void Creation::clicTheme() {
  if (!enEdition_ || themeCourant()) {
    ChoisirTheme();
    return;
  }
  // A document typed while no theme was open becomes a new document of the theme chosen now.
  std::array<QString, 5> garde;
  for (int k = 0; k < 5; ++k) garde[static_cast<std::size_t>(k)] = texteSaisie(k);
  ChoisirTheme();
  if (!themeCourant()) return;
  Occupation occupation(*this);
  QString identifiant = garde[0];
  if (identifiant.isEmpty() || IdentifiantPresent(identifiant)) identifiant = identifiantLibre();
  garde[0] = identifiant;
  for (int k = 0; k < 5; ++k) definirSaisie(k, garde[static_cast<std::size_t>(k)]);
  const QString entree = DeCp1252(EntreeTitre(VersCp1252(garde[1]), VersCp1252(identifiant)));
  Liste_titres->ajouter(entree);
  Liste_titres->definirIndex(IndexExact(Liste_titres, entree));
  enEdition_ = true;
  ligneDocument_ = 0;
  appliquerMode();
}

void Creation::clicTitre() {
  if (Liste_titres->nombre() == 0) return;
  MajPosition();
  AfficherDocument();
}

void Creation::changeDefilement() { SuivreDefilement(*Liste_titres, *Defilement_titres, *Etiq_Position); }

void Creation::MajPosition() { ui::MajPosition(*Liste_titres, *Defilement_titres, *Etiq_Position); }

void Creation::AfficherDocument() {
  if (Liste_titres->nombre() == 0) return;
  const int i = Liste_titres->index();
  if (i < 0) return;
  Occupation occupation(*this);
  const std::string identifiant = VersCp1252(IdentifiantEntree(Liste_titres->texte(i)));
  const Document doc = LireDocument(dossier(), fichierOctets(), identifiant);
  // A record that is not in the file (a new document not saved yet) is not stored: nothing to
  // remove when it is saved or deleted.
  ligneDocument_ = doc.trouve ? doc.ligne : 0;
  if (doc.trouve) {
    for (int k = 0; k < 5; ++k) {
      definirSaisie(k, QString());
      definirSaisie(k, ValeurAffichee(ExtraireChamp(TagsChamps[k], doc.texte)));
    }
  }
  enEdition_ = false;
}

void Creation::ViderEdition() {
  for (int i = 0; i < 5; ++i) definirSaisie(i, QString());
  Saisie_Theme->vider();
  Saisie_Titre->vider();
}

void Creation::changeSaisie() {
  enEdition_ = true;
  // Editing mode locks the browsing controls at the change itself: no click can come between the
  // typing and the lock.  (A file operation that changes the boxes sets the mode when it ends.)
  if (occupe_ == 0) appliquerMode();
}

void Creation::refusTexteTropLong() {
  ui::Message(this,
              QStringLiteral("Le texte d'un document ne peut pas dépasser %1 caractères : cet ajout est refusé.")
                  .arg(LongueurMaxTexte),
              Boutons::Ok, Icone::Information, windowTitle());
}

void Creation::changeSaisieMotCle() { Btn_ListeMotsClesAjouter->setEnabled(!Saisie_MotCle->texte().isEmpty()); }

void Creation::MajEtat() {
  // During a file operation the controls stay as they are; the next tick sets them.
  if (occupe_ > 0) return;
  suivreLeTheme();
  Btn_ThemeNouveau->setEnabled(!Saisie_Theme->texte().isEmpty());
  Btn_ThemeSupprimer->setEnabled(Liste_themes->index() >= 0);
  Btn_DocumentNouveau->setEnabled(!Saisie_Titre->texte().isEmpty());
  Btn_DocumentSupprimer->setEnabled(Liste_titres->index() >= 0);
  appliquerMode();
  const bool motChoisi = Liste_MotsCles->index() >= 0;
  Btn_MotCleAjouter->setEnabled(motChoisi);
  Btn_ListeMotsClesSupprimer->setEnabled(motChoisi);
  Btn_ListeMotsClesModifier->setEnabled(motChoisi);
  Btn_CollerInterne->setEnabled(!PPapierInterne->text().isEmpty());
  // A stored text longer than the limit is shown and kept whole; only typing past it is refused.
  Etiq_NbCar->setText(QStringLiteral(" %1 / 65000 caractères").arg(SaisieTexte->texte().size()));
}

// ---------------------------------------------------------------------------------------------
// Themes
// ---------------------------------------------------------------------------------------------

void Creation::ajouterTheme() {
  const QString titre = Saisie_Theme->texte();
  if (titre.size() < 6) {
    ui::Message(this, QStringLiteral("Le nom du thème doit comporter plus de 5 caractères"), Boutons::Ok,
                Icone::Information, windowTitle());
    return;
  }
  if (!accepterCaracteres(titre)) return;
  const std::string titreOctets = VersCp1252(titre);
  creation::NouveauTheme nouveau;
  {
    Occupation occupation(*this);
    nouveau = creation::CreerNouveauTheme(dossier(), titreOctets);
  }
  if (nouveau.erreur != Erreur::Aucune) {
    signalerErreur(nouveau.erreur, Action::Creation);
    return;
  }
  const QString entree = DeCp1252(EntreeTheme(creation::TitrePourEnTete(titreOctets), nouveau.fichier));
  Liste_themes->ajouter(entree);
  Liste_themes->definirIndex(IndexExact(Liste_themes, entree));
}

void Creation::supprimerTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  const std::string entree = VersCp1252(Liste_themes->texte(choisi));
  const QString titre = DeCp1252(TitreDeEntree(entree));
  if (ui::Message(this, QStringLiteral("Voulez-vous supprimer définitivement ") + titre + QStringLiteral(" ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  const std::string fichier(FichierDeEntree(entree));
  if (!NomFichierSur(fichier)) {
    signalerErreur(Erreur::NomInvalide, Action::Suppression);
    return;
  }
  std::error_code ec;
  std::filesystem::remove(dossier() / fichier, ec);
  if (ec) {
    ui::Message(this, QStringLiteral("Le fichier du thème n'a pas pu être supprimé : le thème est conservé."),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  Liste_themes->retirer(choisi);
  if (Liste_themes->nombre() > 0) {
    Liste_themes->definirIndex(0);
  } else {
    ViderEdition();
    Liste_titres->vider();
    Liste_MotsCles->vider();
    fichierTheme_.clear();
    ligneDocument_ = 0;
    Defilement_titres->definirMax(0);
    Defilement_titres->definirMin(0);
    enEdition_ = false;
    appliquerMode();
  }
}

// ---------------------------------------------------------------------------------------------
// Documents and the internal clipboard
// ---------------------------------------------------------------------------------------------

std::string Creation::composerOctets() const {
  std::array<std::string, 5> valeurs;
  for (int i = 0; i < 5; ++i) valeurs[static_cast<std::size_t>(i)] = VersCp1252(texteSaisie(i));
  return creation::ComposerDocument(valeurs);
}

QString Creation::ComposerDocument() const { return DeCp1252(composerOctets()); }

bool Creation::IdentifiantPresent(const QString& identifiant) const {
  for (const QString& entree : Liste_titres->modele()->items())
    if (IdentifiantEntree(entree) == identifiant) return true;
  return false;
}

void Creation::nouveauDocument() {
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme, Boutons::Ok, Icone::Information, windowTitle());
    return;
  }
  const QString titre = Saisie_Titre->texte();
  if (titre.size() < 4) {
    ui::Message(this, QStringLiteral("Le titre doit avoir plus de 3 caractères"), Boutons::Ok, Icone::Information,
                windowTitle());
    return;
  }
  Occupation occupation(*this);
  ViderEdition();
  const QString identifiant = identifiantLibre();
  definirSaisie(0, identifiant);
  definirSaisie(1, titre);
  const QString entree = DeCp1252(EntreeTitre(VersCp1252(titre), VersCp1252(identifiant)));
  Liste_titres->ajouter(entree);
  Liste_titres->definirIndex(IndexExact(Liste_titres, entree));
  enEdition_ = true;
  ligneDocument_ = 0;
  appliquerMode();
}

bool Creation::enregistrerDocument() {
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme + QStringLiteral("\nLe document reste affiché : il sera enregistré dans ce thème."),
                Boutons::Ok, Icone::Information, windowTitle());
    return false;
  }
  // A blank title would be a blank line of the title list.
  if (texteSaisie(1).trimmed().isEmpty()) {
    ui::Message(this, QStringLiteral("Le titre du document ne peut pas être vide"), Boutons::Ok, Icone::Information,
                windowTitle());
    return false;
  }
  if (!accepterCaracteres(textesBoites())) return false;
  enEdition_ = false;
  const QString identifiant = texteSaisie(0);
  Erreur e;
  {
    Occupation occupation(*this);
    e = creation::EnregistrerDocument(dossier(), fichierOctets(), ligneDocument_, VersCp1252(identifiant),
                                      composerOctets());
  }
  if (e != Erreur::Aucune) {
    // The theme is as it was; the document stays in the boxes, still being edited.
    enEdition_ = true;
    signalerErreur(e);
    return false;
  }
  Occupation occupation(*this);
  listerTitres();
  selectionnerIdentifiant(identifiant);
  return true;
}

void Creation::annulerDocument() {
  if (ligneDocument_ > 0) {
    AfficherDocument();
    return;
  }
  etapesAnnulation();
}

void Creation::etapesAnnulation() {
  const int choisi = Liste_titres->index();
  ViderEdition();
  if (choisi >= 0) Liste_titres->retirer(choisi);
  if (choisi > 0)
    Liste_titres->definirIndex(choisi - 1);
  else if (choisi == 0 && Liste_titres->nombre() > 0)
    Liste_titres->definirIndex(0);
  MajPosition();
  if (Liste_titres->index() < 0) enEdition_ = false;
  appliquerMode();
}

void Creation::supprimerDocument() {
  if (Liste_titres->index() < 0) return;
  if (ui::Message(this, QStringLiteral("On supprime définitivement ce document ?"), Boutons::OkAnnuler,
                  Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  Erreur e = Erreur::Aucune;
  {
    Occupation occupation(*this);
    Attente attente;
    if (ligneDocument_ > 0) e = RetirerDocument(dossier(), fichierOctets(), ligneDocument_, VersCp1252(texteSaisie(0)));
    noterTheme();
  }
  // A record that is no longer in the file is deleted already.
  if (e != Erreur::Aucune && e != Erreur::DocumentIntrouvable) {
    signalerErreur(e);
    return;
  }
  Occupation occupation(*this);
  Attente attente;
  ligneDocument_ = 0;
  etapesAnnulation();
}

void Creation::copierInterne() {
  if (!accepterCaracteres(textesBoites())) return;
  PPapierInterne->setText(ComposerDocument());
}

void Creation::collerInterne() {
  const QString presse = PPapierInterne->text();
  if (presse.isEmpty()) return;
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme, Boutons::Ok, Icone::Information, windowTitle());
    return;
  }
  // The paste displays the pasted document: an edit in progress would be dropped.
  if (enEdition_ &&
      ui::Message(this,
                  QStringLiteral("Le document en cours de modification n'a pas été enregistré : coller le document "
                                 "du presse-papier abandonne ces modifications.\nVoulez-vous continuer ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  creation::Collage collage;
  {
    Occupation occupation(*this);
    collage = creation::CollerDocument(dossier(), fichierOctets(), VersCp1252(presse),
                                       [this](std::string_view id) { return IdentifiantPresent(DeCp1252(id)); });
  }
  if (collage.erreur != Erreur::Aucune) {
    // The clipboard keeps the document: the paste can be tried again.
    signalerErreur(collage.erreur);
    return;
  }
  {
    Occupation occupation(*this);
    QCoreApplication::processEvents();
    listerTitres();
    selectionnerIdentifiant(DeCp1252(collage.identifiant));
  }
  PPapierInterne->clear();
}

// ---------------------------------------------------------------------------------------------
// Keyword vocabulary
// ---------------------------------------------------------------------------------------------

void Creation::ajouterMotCleListe() {
  const QString mot = Saisie_MotCle->texte();
  if (mot.isEmpty() || !accepterCaracteres(mot)) return;
  int i = Liste_MotsCles->chercherExact(mot);
  if (i < 0) {
    Liste_MotsCles->ajouter(mot);
    i = Liste_MotsCles->chercherExact(mot);
  }
  Liste_MotsCles->definirIndex(i);
  if (!motCleEnCours_.isEmpty()) {
    if (ui::Message(this,
                    QStringLiteral("On modifie également toutes les occurrences de ce mot clé dans les mots clés des "
                                   "textes ?"),
                    Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok &&
        themeCourant()) {
      Erreur e;
      {
        Occupation occupation(*this);
        e = RemplacerMotCle(dossier(), fichierOctets(), VersCp1252(motCleEnCours_),
                            creation::EnValeur(VersCp1252(mot)));
        noterTheme();
      }
      if (e != Erreur::Aucune) signalerErreur(e);
    }
    motCleEnCours_.clear();
  }
  Saisie_MotCle->vider();
}

void Creation::modifierMotCleListe() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  Saisie_MotCle->definirTexte(Liste_MotsCles->texte(i));
  motCleEnCours_ = Saisie_MotCle->texte();
  Liste_MotsCles->retirer(i);
}

void Creation::supprimerMotCleListe() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  const QString mot = Liste_MotsCles->texte(i);
  if (ui::Message(this, QStringLiteral("On supprime «") + mot + QStringLiteral("» de la liste des mots clés ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  motCleEnCours_ = mot;
  Liste_MotsCles->retirer(i);
  Btn_ListeMotsClesSupprimer->setEnabled(false);
  if (ui::Message(this,
                  QStringLiteral("On supprime également toutes les occurrences de ce mot clé dans les mots clés des "
                                 "textes ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok &&
      themeCourant()) {
    if (mot.isEmpty()) {
      // An empty keyword is no keyword of any document: rewriting the theme would change nothing.
      ui::Message(this, QStringLiteral("Le mot clé est vide : aucun document n'est à modifier."), Boutons::Ok,
                  Icone::Information, windowTitle());
    } else {
      Erreur e;
      {
        Occupation occupation(*this);
        e = RemplacerMotCle(dossier(), fichierOctets(), VersCp1252(mot), {});
        noterTheme();
      }
      if (e != Erreur::Aucune) signalerErreur(e);
    }
  }
  motCleEnCours_.clear();
}

void Creation::ajouterMotCleDocument() {
  const int i = Liste_MotsCles->index();
  if (i >= 0)
    definirSaisie(4, DeCp1252(creation::AjouterMotCleAuDocument(VersCp1252(texteSaisie(4)),
                                                                 VersCp1252(Liste_MotsCles->texte(i)))));
  Liste_MotsCles->definirIndex(-1);
}

void Creation::supprimerMotsClesDocument() { definirSaisie(4, QString()); }

// ---------------------------------------------------------------------------------------------
// Sorting and stress test
// ---------------------------------------------------------------------------------------------

void Creation::trier() {
  const int choisi = Liste_themes->index();
  if (choisi < 0 || !themeCourant()) {
    ui::Message(this, QStringLiteral("Choisissez d'abord dans la liste le thème à trier."), Boutons::Ok,
                Icone::Information, windowTitle());
    return;
  }
  if (!FichierExiste(dossier() / fichierOctets())) {
    signalerErreur(Erreur::LectureImpossible);
    return;
  }
  if (ui::Message(this, QStringLiteral("Le tri est facultatif et peut prendre un peu de temps, soyez patient !"),
                  Boutons::OkAnnuler, Icone::Information, windowTitle()) != Reponse::Ok)
    return;
  std::vector<std::string> entrees;
  const QStringList& items = Liste_titres->modele()->items();
  entrees.reserve(static_cast<std::size_t>(items.size()));
  for (const QString& entree : items) entrees.push_back(VersCp1252(entree));
  Erreur e;
  {
    Occupation occupation(*this);
    SuiviProgression suivi(this, QStringLiteral("Tri du thème en cours…"), false, delaiProgression_);
    e = TrierTheme(dossier(), fichierOctets(), entrees, suivi.fonction());
    noterTheme();
  }
  if (e != Erreur::Aucune) {
    signalerErreur(e);
    return;
  }
  if (ligneDocument_ > 0) {
    // The displayed record moved: find its line again.
    Occupation occupation(*this);
    const Document doc = LireDocument(dossier(), fichierOctets(), VersCp1252(texteSaisie(0)));
    ligneDocument_ = doc.trouve ? doc.ligne : 0;
  }
  ui::Message(this, QStringLiteral("Terminé"), Boutons::Ok, Icone::Information, windowTitle());
}

void Creation::stressTest() {
  if (ui::Message(this,
                  QStringLiteral("Un fichier de test va être créé pour vérifier la stabilité du logiciel et la "
                                 "rapidité de l'ordinateur.\nVoulez-vous continuer ?"),
                  Boutons::OkAnnuler, Icone::Information, windowTitle()) != Reponse::Ok)
    return;
  const QString titre = QStringLiteral("ORV Stress Test");
  const std::optional<std::int32_t> n = LireNombre(
      VersCp1252(ui::Saisir(this, QStringLiteral("Combien va-t-on créer de fiches (maxi %1) ?").arg(MaxFichesStress),
                            titre, QStringLiteral("2000"))));
  if (!n || *n < 0 || *n > MaxFichesStress) {
    ui::Message(this, QStringLiteral("Le nombre de fiches doit être compris entre 0 et %1.").arg(MaxFichesStress),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  const std::optional<std::int32_t> l = LireNombre(
      VersCp1252(ui::Saisir(this,
                            QStringLiteral("Combien de caractères par fiche (maxi %1) ?").arg(MaxCaracteresStress),
                            titre, QStringLiteral("5000"))));
  if (!l || *l < 0 || *l > MaxCaracteresStress) {
    ui::Message(this,
                QStringLiteral("Le nombre de caractères doit être compris entre 0 et %1.").arg(MaxCaracteresStress),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  const std::string horodatage =
      VersCp1252(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
  ResultatStress resultat;
  {
    Occupation occupation(*this);
    SuiviProgression suivi(this, QStringLiteral("Création du fichier de test…"), true, delaiProgression_);
    resultat = GenererStressTest(dossier(), *n, *l, horodatage, suivi.fonction());
  }
  if (resultat.erreur != Erreur::Aucune) {
    signalerErreur(resultat.erreur);
    return;
  }
  if (resultat.enregistrements < *n) {
    // Stopped by the user: the file keeps the whole records written so far, and stays a theme.
    const auto nombre = resultat.enregistrements;
    ui::Message(this,
                QStringLiteral("Création du fichier de test interrompue : le fichier contient %1 %2 sur les %3 "
                               "demandées.")
                    .arg(nombre)
                    .arg(nombre > 1 ? QStringLiteral("fiches") : QStringLiteral("fiche"))
                    .arg(*n),
                Boutons::Ok, Icone::Information, windowTitle());
  } else {
    ui::Message(this, QStringLiteral("Terminé - vous pouvez accéder au fichier"), Boutons::Ok, Icone::Information,
                windowTitle());
  }
  Liste_themes->vider();
  Liste_themes->ajouterTous(DeCp1252(ListerThemes(dossier())));
}

// ---------------------------------------------------------------------------------------------

void OuvrirCreation(QWidget* parent, const QString& dossier) {
  // Loading the first theme lets pending events run before the window is shown: a second click on
  // the opening button meanwhile must not open a second window.
  static bool ouverte = false;
  if (ouverte) return;
  ouverte = true;
  {
    Creation fenetre(dossier, parent);
    fenetre.exec();
  }
  ouverte = false;
}

} // namespace orv
