#include "toolkit/VueDocument.h"

#include "toolkit/Construction.h"
#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Mesures.h"

#include <QFile>
#include <QScopedValueRollback>

namespace orv::ui {

QString NomIndexe(const char* tableau, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(tableau)).arg(i); }

QString ValeurAffichee(std::string_view valeur, Encodage encodage) {
  QString t = DeTheme(valeur, encodage);
  t.replace(u'|', QStringLiteral("\r\n"));
  return t;
}

QString IdentifiantDeTitre(const QString& entree) { return entree.mid(entree.lastIndexOf(u' ') + 1); }

QString TitreDeTitre(const QString& entree) {
  const qsizetype blanc = entree.lastIndexOf(u' ');
  return (blanc < 0 ? entree : entree.left(blanc)).trimmed();
}

namespace {
// Where the title column of a theme entry ends: after ColonneTitre characters, a character beyond
// the 16-bit plane counting once, as in the store's entries.
qsizetype FinColonneTitre(const QString& entree) {
  qsizetype i = 0;
  for (std::size_t n = 0; n < ColonneTitre && i < entree.size(); ++n)
    i += entree[i].isHighSurrogate() && i + 1 < entree.size() && entree[i + 1].isLowSurrogate() ? 2 : 1;
  return i;
}
} // namespace

QString TitreDeTheme(const QString& entree) { return entree.left(FinColonneTitre(entree)).trimmed(); }

QString FichierDeTheme(const QString& entree) { return entree.mid(FinColonneTitre(entree) + 1); }

QString EntreeThemeAffichee(const ThemeCatalogue& theme) {
  QString titre = DeTheme(theme.titre, theme.encodage);
  titre.truncate(FinColonneTitre(titre));
  const qsizetype caracteres = static_cast<qsizetype>(titre.toUcs4().size());
  return titre + QString(static_cast<qsizetype>(ColonneTitre) - caracteres, u' ') + u'|' + DeCp1252(theme.fichier);
}

QString MessageThemeIntrouvable(const QString& fichier) {
  return QStringLiteral("Le fichier de ce thème (« %1 ») est introuvable : il a peut-être été supprimé ou déplacé par "
                        "un autre programme.")
      .arg(fichier);
}

VueDocument::VueDocument(const QString& dossier) : chemin_(dossier) {
  // The themes and the files written beside them live directly in the folder.
  if (!chemin_.endsWith(u'/')) chemin_.append(u'/');
}

void VueDocument::relier(QWidget* fenetre) {
  for (int i = 0; i < static_cast<int>(NombreChamps); ++i) {
    const DescriptionChamp& champ = Champs[static_cast<std::size_t>(i)];
    QWidget* boite = Controle_(fenetre, NomIndexe("Saisie", i));
    boite->setProperty("Tag", QString::fromLatin1(champ.tag.data(), static_cast<qsizetype>(champ.tag.size())));
    if (champ.multiLigne) {
      texte_ = static_cast<ZoneTexteMulti*>(boite);
      connect(texte_, &ZoneTexteMulti::change, this, &VueDocument::saisieChangee);
    } else {
      lignes_[static_cast<std::size_t>(i)] = static_cast<ZoneTexte*>(boite);
      connect(lignes_[static_cast<std::size_t>(i)], &ZoneTexte::change, this, &VueDocument::saisieChangee);
    }
  }
  Prendre(fenetre, titres_, QStringLiteral("Liste_titres"));
  titres_->modele()->definirLecture(TitreDeTitre);
  Prendre(fenetre, defilement_, QStringLiteral("Defilement_titres"));
  Prendre(fenetre, position_, QStringLiteral("Etiq_Position"));
  defilement_->definirPas(1, 10);
  defilement_->definirValeur(1);
  // Inside a coloured frame the label keeps the window's text colour.
  CouleurTexte(position_, fenetre->palette().color(QPalette::WindowText));
  connect(titres_, &ListeDeroulante::clic, this, &VueDocument::clicTitre);
  connect(defilement_, &Defilement::change, this, &VueDocument::changeDefilement);
}

std::filesystem::path VueDocument::dossier() const {
  return std::filesystem::path(QFile::encodeName(chemin_).toStdString());
}

std::string VueDocument::fichierOctets() const { return VersCp1252(fichier_); }

void VueDocument::prendreTheme(const QString& entree, QWidget* fenetre) {
  fichier_ = FichierDeTheme(entree);
  // Decided by the first reading of the theme, its titles' (listerTitres): every reading and
  // writing of the window then uses it.
  encodage_ = Encodage::Windows1252;
  aDecider_ = true;
  if (!FichierExiste(dossier() / fichierOctets()))
    Message(fenetre, MessageThemeIntrouvable(fichier_), Boutons::Ok, Icone::Exclamation, fenetre->windowTitle());
}

void VueDocument::listerThemes(ListeTriee& themes) const {
  themes.modele()->definirLecture(TitreDeTheme);
  QStringList entrees;
  for (const ThemeCatalogue& theme : CatalogueDesThemes(dossier())) entrees.append(EntreeThemeAffichee(theme));
  themes.ajouterTous(entrees);
}

void VueDocument::chargerThemes(ListeTriee& themes) const {
  listerThemes(themes);
  if (themes.nombre() > 0) themes.definirIndex(0);
}

QString VueDocument::texte(Champ champ) const {
  return Champs[Indice(champ)].multiLigne ? texte_->texte() : lignes_[Indice(champ)]->texte();
}

std::array<QString, NombreChamps> VueDocument::textes() const {
  std::array<QString, NombreChamps> t;
  for (const DescriptionChamp& c : Champs) t[Indice(c.champ)] = texte(c.champ);
  return t;
}

void VueDocument::definir(Champ champ, const QString& texte) {
  if (Champs[Indice(champ)].multiLigne)
    texte_->definirTexte(texte);
  else
    lignes_[Indice(champ)]->definirTexte(texte);
}

void VueDocument::definirTextes(const std::array<QString, NombreChamps>& textes) {
  for (const DescriptionChamp& c : Champs) definir(c.champ, textes[Indice(c.champ)]);
}

void VueDocument::vider() {
  const QScopedValueRollback remplissage(remplissage_, true);
  for (const DescriptionChamp& c : Champs) definir(c.champ, QString());
}

void VueDocument::montrer(const Fiche& fiche) {
  const QScopedValueRollback remplissage(remplissage_, true);
  for (const DescriptionChamp& c : Champs) {
    definir(c.champ, QString());
    definir(c.champ, ValeurAffichee(fiche[c.champ], encodage_));
  }
}

Fiche VueDocument::fiche() const {
  Fiche f;
  for (const DescriptionChamp& c : Champs) f[c.champ] = EnValeur(versTheme(texte(c.champ)));
  return f;
}

QString VueDocument::texteDuDocument(const Fiche& fiche) const { return deTheme(TexteDeLaFiche(fiche)); }

Fiche VueDocument::ficheDuTexte(const QString& texte) const { return FicheDuTexte(versTheme(texte)); }

QString VueDocument::entreeTitre(const QString& titre, const QString& identifiant) const {
  return deTheme(EntreeTitre(versTheme(titre), versTheme(identifiant), encodage_));
}

QString VueDocument::entreeTitre(const Fiche& fiche) const {
  return deTheme(EntreeTitre(fiche[Champ::Titre], fiche[Champ::Id], encodage_));
}

void VueDocument::listerTitres(MotsClesEtAuteurs* listes) {
  // The theme's encoding is decided on its first listing, from all its bytes (a Windows-1252
  // theme's first byte that UTF-8 refuses ends that pass); the list then reads the titles alone,
  // compactly, in that encoding.
  if (aDecider_) {
    encodage_ = EncodageDuTheme(dossier() / fichierOctets());
    aDecider_ = false;
  }
  titres_->listerTitres(dossier(), fichierOctets(), encodage_, listes);
}

FicheLue VueDocument::lireFicheChoisie() const {
  const int i = titres_->index();
  if (titres_->nombre() == 0 || i < 0) return {};
  return lireFiche(IdentifiantDeTitre(titres_->texte(i)));
}

FicheLue VueDocument::lireFiche(const QString& identifiant) const {
  return LireFiche(dossier(), fichierOctets(), versTheme(identifiant));
}

int VueDocument::indexIdentifiant(const QString& identifiant) const {
  return titres_->modele()->indexIdentifiant(identifiant);
}

bool VueDocument::choisirIdentifiant(const QString& identifiant) {
  const int i = indexIdentifiant(identifiant);
  if (i < 0) return false;
  titres_->definirIndex(i);
  return true;
}

bool VueDocument::relister(MotsClesEtAuteurs* listes) {
  const QString affiche = texte(Champ::Id);
  // Another program changed the file: an editor may have saved it in the other encoding.  Read
  // again, it is decided again, so that nothing is written into it in the former one.
  aDecider_ = true;
  listerTitres(listes);
  if (titres_->nombre() == 0) {
    vider();
    sansTitre();
    return false;
  }
  if (!choisirIdentifiant(affiche)) titres_->definirIndex(0);
  majPosition();
  return true;
}

void VueDocument::premierTitre() {
  defilement_->definirMin(1);
  titres_->definirIndex(0);
  majPosition();
}

void VueDocument::sansTitre() {
  defilement_->definirMax(0);
  defilement_->definirMin(0);
}

void VueDocument::majPosition() {
  // Minimum, maximum and value in one step, so that a shorter list does not first drag the value
  // (and the displayed title) to its new maximum; the label counts from the list.
  const int nombre = titres_->nombre();
  const int index = titres_->index() + 1;
  defilement_->definirPlage(1, nombre, index);
  position_->setText(QStringLiteral("%1/%2").arg(index).arg(nombre));
}

void VueDocument::clicTitre() {
  if (titres_->nombre() == 0) return;
  majPosition();
  emit afficher();
}

void VueDocument::changeDefilement() {
  const int valeur = defilement_->valeur();
  if (titres_->nombre() > 0 && valeur >= 1) titres_->definirIndex(valeur - 1);
  majPosition();
}

void VueDocument::reprendreTitres(const ModeleTrie& titres, Encodage encodage) {
  encodage_ = encodage;
  aDecider_ = false;
  titres_->reprendre(titres);
}

} // namespace orv::ui
