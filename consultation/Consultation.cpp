#include "Consultation.h"

#include "Cp1252.h"
#include "Navigation.h"
#include "Dialogues.h"
#include "Echecs.h"
#include "Export.h"
#include "Fic_LanceurApplications.h"
#include "Mesures.h"

#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace orv {

using namespace orv::ui;

namespace {

const QString Indication = QStringLiteral("On obtient un ET logique en faisant plusieurs sélections de suite.");
const QColor Blanc(255, 255, 255);
const QColor Noir(0, 0, 0);
const QColor Bleu(0, 0, 255);
const QColor Violet(192, 0, 192);
const QString Arial = QStringLiteral("Arial");
const QString Courier = QStringLiteral("Courier New");

QString Nom(const char* tableau, int i) { return NomIndexe(tableau, i); }

QPixmap DessinerLogo(QSize taille) {
  QPixmap p(taille);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  QLinearGradient degrade(0, 0, 0, taille.height());
  degrade.setColorAt(0, QColor(207, 207, 255));
  degrade.setColorAt(1, QColor(192, 0, 192));
  d.setPen(Qt::NoPen);
  d.setBrush(degrade);
  d.drawRoundedRect(QRectF(0, 0, taille.width(), taille.height()), 3, 3);
  d.setPen(Qt::white);
  QFont f = Police(Arial, 5.25, true);
  d.setFont(f);
  const QString lettres = QStringLiteral("ORV2");
  const qreal pas = static_cast<qreal>(taille.height()) / lettres.size();
  for (int i = 0; i < lettres.size(); ++i)
    d.drawText(QRectF(0, i * pas, taille.width(), pas), Qt::AlignCenter, lettres.mid(i, 1));
  return p;
}

} // namespace

Consultation::Consultation(const QString& dossier, QWidget* parent) : QWidget(parent) {
  ouvrirDocument = [](const QString& chemin) { orv::OuvrirDocument(chemin); };
  construire();
  // The folder: the themes and the export files live directly in it.
  cheminApplication_ = dossier;
  if (!cheminApplication_.endsWith(u'/')) cheminApplication_.append(u'/');
  charger();
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

void Consultation::construire() {
  setObjectName(QStringLiteral("Consultation"));
  setWindowTitle(Titre());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  FondOpaque(this, Blanc);
  TailleFixeTwips(this, 14010, 9570);
  CentrerALOuverture(this);
  // The window's default font, which the controls without a font of their own take.
  setFont(Police(QStringLiteral("MS Sans Serif"), 8.25));

  // Decorative lines first: they lie behind every control.
  const struct {
    int x1, y1, x2, y2;
  } traits[7] = {
      {4560, 1740, 4560, 2040},  {6540, 1740, 6540, 2040},  {8400, 1740, 8400, 2040}, {11820, 2040, 3720, 2040},
      {10320, 1740, 10320, 2040}, {11820, 1740, 11820, 2040}, {3720, 2040, 3720, 9240},
  };
  for (int i = 0; i < 7; ++i) {
    auto* t = new Trait(this, traits[i].x1, traits[i].y1, traits[i].x2, traits[i].y2, Violet, 2);
    t->setObjectName(Nom("Line", i));
  }

  auto etiquette = [this](int i, const QString& texte, int g, int h, int l, int ht, double points,
                          Qt::Alignment alignement) {
    auto* e = new QLabel(texte, this);
    e->setObjectName(Nom("Etiq", i));
    Placer(e, g, h, l, ht);
    e->setFont(Police(Arial, points));
    e->setAlignment(alignement | Qt::AlignTop);
    Etiq[static_cast<std::size_t>(i)] = e;
    return e;
  };
  auto bouton = [this](const char* nom, const QString& texte, int g, int h, int l, int ht) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QLatin1String(nom));
    Placer(b, g, h, l, ht);
    b->setAutoDefault(false);
    return b;
  };
  auto liste = [this](const char* nom, int g, int h, int l, int ht, const QFont& f) {
    auto* li = Creer<ListeTriee>(this, QLatin1String(nom), g, h, l, ht);
    li->setFont(f);
    return li;
  };

  Btn_Edition = bouton("Btn_Edition", QStringLiteral("Créer/modifier les documents"), 180, 180, 2235, 315);
  Btn_Edition->setToolTip(QStringLiteral("Ouvre une fenêtre de création de  nouveau thèmes et/ou documents"));
  etiquette(11, QStringLiteral("Imprimer"), 180, 600, 975, 255, 9.75, Qt::AlignHCenter);
  Btn_ImprimerCourant = bouton("Btn_ImprimerCourant", QStringLiteral("Document"), 180, 900, 975, 315);
  Btn_ImprimerCourant->setToolTip(QStringLiteral("Envoie au Bloc-Note le document affiché à l'écran"));
  Btn_ImprimerSelectionnes = bouton("Btn_ImprimerSelectionnes", QStringLiteral("Selectionnés"), 1320, 900, 1095, 315);
  Btn_ImprimerSelectionnes->setToolTip(
      QStringLiteral("<Envoie à la suite au Bloc-Note tous les documents de la sélection."));
  etiquette(5, QStringLiteral("Mots clés :"), 180, 1320, 1035, 255, 9.75, Qt::AlignRight);
  Liste_MotsCles = liste("Liste_MotsCles", 180, 1620, 2235, 5490, Police(Arial, 8.25));
  etiquette(0, QStringLiteral("Auteurs/ref :"), 240, 7200, 1035, 255, 9.75, Qt::AlignRight);
  Liste_Auteurs = liste("Liste_Auteurs", 180, 7500, 2235, 1920, Police(Arial, 8.25));
  Liste_sel = liste("Liste_sel", 2460, 4380, 915, 615, font());
  Liste_sel->hide();
  etiquette(6, QStringLiteral("Thèmes :"), 2880, 240, 975, 255, 9.75, Qt::AlignRight);
  Liste_themes = liste("Liste_themes", 3900, 180, 9915, 1050, Police(Courier, 11.25));
  CouleurFond(Liste_themes, Blanc);
  auto* filtres = etiquette(8, QStringLiteral("Filtres de  recherche :"), 2460, 1500, 1155, 555, 9.75, Qt::AlignRight);
  filtres->setWordWrap(true);

  const int gaucheCritere[5] = {3900, 5820, 7680, 9600, 10980};
  for (int i = 0; i < 5; ++i) {
    auto* z = Creer<ZoneTexte>(this, Nom("Saisie_Critere", i), gaucheCritere[i], 1500, i < 4 ? 1335 : 195, 345);
    if (i < 4) {
      z->setFont(Police(Arial, 9.75));
      CouleurTexte(z, Bleu);
    } else {
      z->hide(); // always empty: the compaction reads it after the fourth box
    }
    Saisie_Critere[static_cast<std::size_t>(i)] = z;
  }
  const int gaucheOu[3] = {5340, 7260, 9120};
  const int indexOu[3] = {9, 10, 12};
  for (int i = 0; i < 3; ++i) {
    auto* ou = etiquette(indexOu[i], QStringLiteral("OU"), gaucheOu[i], 1560, 315, 255, 9.75, Qt::AlignRight);
    CouleurTexte(ou, Violet);
  }
  btn_Selectionner = bouton("btn_Selectionner", QStringLiteral("Selectionner"), 11220, 1500, 1095, 375);
  Btn_Deselectionner = bouton("Btn_Deselectionner", QStringLiteral("Tout"), 12360, 1500, 615, 375);
  LogoAuteur = Creer<Image>(this, QStringLiteral("LogoAuteur"), 13560, 1440, 180, 600);
  LogoAuteur->setPixmap(DessinerLogo(LogoAuteur->size()));

  Etiq_Sel = new QLabel(Indication, this);
  Etiq_Sel->setObjectName(QStringLiteral("Etiq_Sel"));
  Placer(Etiq_Sel, 3960, 2100, 9795, 255);
  Etiq_Sel->setFont(Police(Arial, 9.75));
  Etiq_Sel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  etiquette(7, QStringLiteral("Documents :"), 2460, 2460, 1095, 255, 9.75, Qt::AlignRight);
  Liste_titres = Creer<ListeDeroulante>(this, QStringLiteral("Liste_titres"), 3900, 2400, 9915, 375);
  Liste_titres->setFont(Police(Courier, 11.25));
  Defilement_titres = CreerDefilementTitres(this, 3900, 2880, 8175, 315);
  Etiq_Position = CreerEtiquettePosition(this, 12300, 2880, 1515, 315);

  // The document: one row per field, its option button on the left.
  const struct {
    int etiq;
    const char* texte;
    int haut, hauteur, largeur;
  } lignes[4] = {
      {1, "Titre :", 3300, 375, 9975},
      {4, "Texte :", 3780, 4695, 9915},
      {2, "Auteur/ref :", 8580, 375, 9975},
      {3, "Mots clés :", 9060, 375, 9975},
  };
  for (int i = 0; i < 4; ++i) {
    etiquette(lignes[i].etiq, QString::fromUtf8(lignes[i].texte), 2580, lignes[i].haut, 975, 255, 9.75, Qt::AlignRight);
    auto* o = new QRadioButton(QStringLiteral("Option1"), this);
    o->setObjectName(Nom("Option_Sel", i));
    Placer(o, 3600, lignes[i].haut, 255, 315);
    Option_Sel[static_cast<std::size_t>(i)] = o;
    const int champ = i + 1;
    QWidget* boite;
    if (champ == 2) {
      SaisieTexte = new ZoneTexteMulti(this);
      SaisieTexte->setReadOnly(true);
      boite = SaisieTexte;
    } else {
      auto* z = new ZoneTexte(this);
      z->setReadOnly(champ != 4); // the keyword box takes typing, which is never read
      SaisieLigne[static_cast<std::size_t>(champ)] = z;
      boite = z;
    }
    boite->setObjectName(Nom("Saisie", champ));
    Placer(boite, 3900, lignes[i].haut, lignes[i].largeur, lignes[i].hauteur);
    boite->setFont(Police(Arial, 9.75));
  }
  auto* id = Creer<ZoneTexte>(this, QStringLiteral("Saisie_0"), 12720, 3240, 1155, 375);
  id->setFont(Police(QStringLiteral("MS Sans Serif"), 9.75));
  id->setReadOnly(true);
  id->hide();
  SaisieLigne[0] = id;
  // Each document box carries its field's tag.
  for (int i = 0; i < 5; ++i) {
    QWidget* boite = i == 2 ? static_cast<QWidget*>(SaisieTexte) : SaisieLigne[static_cast<std::size_t>(i)];
    boite->setProperty("Tag", QString::fromLatin1(TagsChamps[i].data(), static_cast<qsizetype>(TagsChamps[i].size())));
  }

  // Events.
  connect(Liste_themes, &ListeTriee::clic, this, &Consultation::ChoisirTheme);
  connect(Liste_titres, &ListeDeroulante::clic, this, &Consultation::clicTitre);
  connect(Defilement_titres, &Defilement::change, this, &Consultation::changeDefilement);
  connect(Liste_MotsCles, &ListeTriee::clic, this, &Consultation::clicMotCle);
  connect(Liste_Auteurs, &ListeTriee::clic, this, &Consultation::clicAuteur);
  connect(Btn_Deselectionner, &QPushButton::clicked, this, &Consultation::ChoisirTheme);
  connect(Btn_Edition, &QPushButton::clicked, this, [this] {
    if (ouvrirEdition) ouvrirEdition(this);
  });
  connect(LogoAuteur, &Image::clic, this, &Consultation::aPropos);
  connect(btn_Selectionner, &QPushButton::clicked, this, &Consultation::selectionner);
  connect(Btn_ImprimerCourant, &QPushButton::clicked, this, &Consultation::imprimerCourant);
  connect(Btn_ImprimerSelectionnes, &QPushButton::clicked, this, &Consultation::imprimerSelectionnes);
}


// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

fs::path Consultation::dossier() const { return fs::path(QFile::encodeName(cheminApplication_).toStdString()); }

std::string Consultation::fichierOctets() const { return VersCp1252(fichierTheme_); }

QString Consultation::texteSaisie(int i) const {
  return i == 2 ? SaisieTexte->texte() : SaisieLigne[static_cast<std::size_t>(i)]->texte();
}

void Consultation::definirSaisie(int i, const QString& texte) {
  if (i == 2)
    SaisieTexte->definirTexte(texte);
  else
    SaisieLigne[static_cast<std::size_t>(i)]->definirTexte(texte);
}

int Consultation::champCherche() const {
  for (int i = 0; i < 4; ++i)
    if (Option_Sel[static_cast<std::size_t>(i)]->isChecked()) return i;
  return consultation::ChampTitre;
}

// ---------------------------------------------------------------------------------------------
// Loading and browsing
// ---------------------------------------------------------------------------------------------

void Consultation::charger() {
  Liste_themes->ajouterTous(DeCp1252(ListerThemes(dossier())));
  // Selecting the first theme raises the list's click, which loads it.
  if (Liste_themes->nombre() > 0) Liste_themes->definirIndex(0);
}

void Consultation::ChoisirTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  ViderDocument();
  Liste_titres->vider();
  Liste_MotsCles->vider();
  Liste_Auteurs->vider();
  const QString entree = Liste_themes->texte(choisi);
  fichierTheme_ = DeCp1252(FichierDeEntree(VersCp1252(entree)));
  surveillerTheme();

  // A theme file that vanished since it was listed reads as an empty theme, and the user is told.
  if (!FichierExiste(dossier() / fichierOctets()))
    ui::Message(this, MessageThemeIntrouvable(fichierTheme_), Boutons::Ok, Icone::Exclamation, windowTitle());
  Liste_titres->ajouterTous(DeCp1252(ListerTitres(dossier(), fichierOctets())));
  MemoriserSelection();
  Option_Sel[1]->setChecked(true);
  Etiq_Sel->setText(Indication);
  CouleurTexte(Etiq_Sel, Noir);
  Btn_ImprimerSelectionnes->setEnabled(false);

  if (Liste_titres->nombre() == 0) {
    Defilement_titres->definirMax(0);
    Defilement_titres->definirMin(0);
    return;
  }
  Defilement_titres->definirMin(1);
  Liste_titres->definirIndex(0);
  MajPosition();
  Liste_MotsCles->ajouterTous(DeCp1252(ListerMotsCles(dossier(), fichierOctets())));
  Liste_Auteurs->ajouterTous(DeCp1252(ListerAuteurs(dossier(), fichierOctets())));
  ViderCriteres();
}

void Consultation::surveillerTheme() {
  if (!surveillance_) {
    surveillance_ = new QFileSystemWatcher(this);
    connect(surveillance_, &QFileSystemWatcher::fileChanged, this, &Consultation::themeChange);
  }
  if (!surveillance_->files().isEmpty()) surveillance_->removePaths(surveillance_->files());
  const QString chemin = cheminApplication_ + fichierTheme_;
  surveillance_->addPath(chemin);
  empreinte_ = EmpreinteDe(dossier() / fichierOctets());
}

void Consultation::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) themeChange();
}

void Consultation::themeChange() {
  if (fichierTheme_.isEmpty()) return;
  // A file replaced by a rename is no longer watched under its name.
  const QString chemin = cheminApplication_ + fichierTheme_;
  if (surveillance_ && !surveillance_->files().contains(chemin)) surveillance_->addPath(chemin);
  const Empreinte maintenant = EmpreinteDe(dossier() / fichierOctets());
  if (maintenant == empreinte_ || Etiq_Sel->text() != Indication) return;
  empreinte_ = maintenant;
  const QString affiche = texteSaisie(0);
  Liste_titres->vider();
  Liste_MotsCles->vider();
  Liste_Auteurs->vider();
  Liste_titres->ajouterTous(DeCp1252(ListerTitres(dossier(), fichierOctets())));
  MemoriserSelection();
  if (Liste_titres->nombre() == 0) {
    ViderDocument();
    Defilement_titres->definirMax(0);
    Defilement_titres->definirMin(0);
    return;
  }
  int index = 0;
  for (int i = 0; i < Liste_titres->nombre(); ++i)
    if (Liste_titres->texte(i).mid(Liste_titres->texte(i).lastIndexOf(u' ') + 1) == affiche) {
      index = i;
      break;
    }
  Liste_titres->definirIndex(index);
  MajPosition();
  Liste_MotsCles->ajouterTous(DeCp1252(ListerMotsCles(dossier(), fichierOctets())));
  Liste_Auteurs->ajouterTous(DeCp1252(ListerAuteurs(dossier(), fichierOctets())));
}

void Consultation::ViderDocument() {
  for (int i = 0; i < 5; ++i) viderSaisie(i);
}

void Consultation::ViderCriteres() {
  for (int i = 0; i < 3; ++i) Saisie_Critere[static_cast<std::size_t>(i)]->vider();
}

void Consultation::MajPosition() { ui::MajPosition(*Liste_titres, *Defilement_titres, *Etiq_Position); }

void Consultation::clicTitre() {
  if (Liste_titres->nombre() == 0) return;
  MajPosition();
  AfficherDocument();
}

void Consultation::changeDefilement() { SuivreDefilement(*Liste_titres, *Defilement_titres, *Etiq_Position); }

void Consultation::AfficherDocument() {
  if (Liste_titres->nombre() == 0) return;
  const int i = Liste_titres->index();
  if (i < 0) return;
  const std::string entree = VersCp1252(Liste_titres->texte(i));
  const Document doc = LireDocument(dossier(), fichierOctets(), IdentifiantDeEntree(entree));
  if (doc.texte.empty()) return; // no longer in the file: the boxes keep what they show
  for (int k = 0; k < 5; ++k) {
    viderSaisie(k);
    definirSaisie(k, ValeurAffichee(ExtraireChamp(TagsChamps[k], doc.texte)));
  }
}

int Consultation::PremiereCaseLibre() const {
  for (int i = 0; i < 4; ++i)
    if (Saisie_Critere[static_cast<std::size_t>(i)]->texte().isEmpty()) return i;
  return 3;
}

void Consultation::MemoriserSelection() {
  Liste_sel->vider();
  selection_.vider();
  QStringList identifiants;
  identifiants.reserve(Liste_titres->nombre());
  for (int i = 0; i < Liste_titres->nombre(); ++i) {
    const QString entree = Liste_titres->texte(i);
    const QString id = entree.mid(entree.lastIndexOf(u' ') + 1);
    identifiants.append(id);
    selection_.ajouter(VersCp1252(id));
  }
  Liste_sel->ajouterTous(identifiants);
}

void Consultation::clicMotCle() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  Saisie_Critere[static_cast<std::size_t>(PremiereCaseLibre())]->definirTexte(Liste_MotsCles->texte(i));
  Liste_MotsCles->definirIndex(-1);
  Option_Sel[3]->setChecked(true);
}

void Consultation::clicAuteur() {
  const int i = Liste_Auteurs->index();
  if (i < 0) return;
  Saisie_Critere[static_cast<std::size_t>(PremiereCaseLibre())]->definirTexte(Liste_Auteurs->texte(i));
  Liste_Auteurs->definirIndex(-1);
}

void Consultation::aPropos() {
  // The folder in use: it depends on how the program was installed and started.
  ui::Message(this,
              QStringLiteral("ORV2, gestion de textes — contact : orv2@example.org — développé de 2003 à 2026.\n"
                             "Dossier des thèmes : %1")
                  .arg(cheminApplication_),
              Boutons::Ok, Icone::Aucune, QStringLiteral("ORV2 - Gestion de textes"));
}

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------

void Consultation::selectionner() {
  auto critere = [this](int j) { return Saisie_Critere[static_cast<std::size_t>(j)]; };

  // 1. The filled boxes move to the front, keeping their order.
  for (int passe = 0; passe < 3; ++passe)
    for (int j = 0; j < 4; ++j)
      if (critere(j)->texte().isEmpty()) {
        critere(j)->definirTexte(critere(j + 1)->texte());
        critere(j + 1)->vider();
      }

  // 2. The field searched.
  const int champ = champCherche();

  // 3. The expression: one more link after earlier selections, a fresh one after a load.
  const QString legendeAvant = Etiq_Sel->text();
  const QColor couleurAvant = Etiq_Sel->palette().color(QPalette::WindowText);
  QString legende = legendeAvant;
  if (legende.left(10) != QStringLiteral("On obtient")) {
    legende += QStringLiteral("ET ");
  } else {
    legende.clear();
    CouleurTexte(Etiq_Sel, Violet);
  }
  Etiq_Sel->setText(legende);

  // 4. The criteria: their texts go into the expression, their search forms into the boxes.
  int n = 0;
  std::vector<std::string> formes;
  for (int j = 0; j < 4; ++j) {
    const QString texte = critere(j)->texte();
    if (texte.isEmpty()) continue;
    ++n;
    if (n > 1 && legende.right(3) != QStringLiteral("OU ")) legende += QStringLiteral("OU ");
    legende += texte + u' ';
    Etiq_Sel->setText(legende);
    formes.push_back(consultation::FormeRecherche(champ, VersCp1252(texte)));
    critere(j)->definirTexte(DeCp1252(formes.back()));
  }

  // 5. Nothing to look for.
  if (n == 0) return;

  // 6. One pass over the theme, within the current selection.
  consultation::ResultatSelection resultat;
  if (!fichierTheme_.isEmpty())
    resultat = consultation::SelectionnerDocuments(dossier(), fichierOctets(), selection_, champ, formes);
  if (resultat.erreur != Erreur::Aucune) {
    // The theme file is gone or unreadable: the selection stays as it was.
    Etiq_Sel->setText(legendeAvant);
    CouleurTexte(Etiq_Sel, couleurAvant);
    for (int j = 0; j < 4; ++j) critere(j)->vider();
    ui::SignalerErreur(this, resultat.erreur, ui::Action::Lecture);
    return;
  }
  Liste_titres->vider();

  // 7. The result.
  if (resultat.titres.empty()) {
    ui::Message(this, QStringLiteral("Aucun document trouvé :"), Boutons::Ok, Icone::Exclamation, windowTitle());
    ChoisirTheme();
  } else {
    Liste_titres->ajouterTous(DeCp1252(resultat.titres));
    Liste_titres->definirIndex(0);
    MemoriserSelection();
    Btn_ImprimerSelectionnes->setEnabled(true);
  }

  // 8. The boxes are emptied whatever the result.
  for (int j = 0; j < 4; ++j) critere(j)->vider();
}

// ---------------------------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------------------------

void Consultation::signalerEchecExport(std::string_view fichier, Erreur e) {
  ui::SignalerErreur(this, e, ui::Action::Export, fichier);
}

void Consultation::imprimerCourant() {
  const Erreur e = consultation::EcrireDocumentUnique(dossier(), VersCp1252(texteSaisie(1)),
                                                      VersCp1252(texteSaisie(2)), VersCp1252(texteSaisie(3)));
  if (e != Erreur::Aucune) {
    signalerEchecExport(FichierDocumentUnique, e);
    return;
  }
  if (ouvrirDocument)
    ouvrirDocument(cheminApplication_ + QString::fromLatin1(FichierDocumentUnique.data()));
}

void Consultation::imprimerSelectionnes() {
  // The list and the theme are taken before the work starts: events that run meanwhile cannot
  // change what is written.
  std::vector<std::string> identifiants;
  const int nombre = Liste_titres->nombre();
  identifiants.reserve(static_cast<std::size_t>(nombre));
  for (int i = 0; i < nombre; ++i)
    identifiants.emplace_back(IdentifiantDeEntree(VersCp1252(Liste_titres->texte(i))));
  const std::string fichier = fichierOctets();
  Erreur e;
  {
    Attente attente;
    e = consultation::EcrireDocumentsMultiples(dossier(), fichier, identifiants);
  }
  if (e != Erreur::Aucune) {
    signalerEchecExport(FichierDocumentsMultiples, e);
    return;
  }
  if (ouvrirDocument)
    ouvrirDocument(cheminApplication_ + QString::fromLatin1(FichierDocumentsMultiples.data()));
}

} // namespace orv
