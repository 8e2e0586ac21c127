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

QString TitreDeTheme(const QString& entree) { return DeCp1252(TitreDeEntree(VersCp1252(entree))); }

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
  for (int i = 0; i < 5; ++i) {
    QWidget* boite = Controle_(fenetre, NomIndexe("Saisie", i));
    boite->setProperty("Tag", QString::fromLatin1(TagsChamps[i].data(), static_cast<qsizetype>(TagsChamps[i].size())));
    if (i == 2) {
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
  fichier_ = DeCp1252(FichierDeEntree(VersCp1252(entree)));
  // Decided here, once: every reading and writing of the window then uses it.
  encodage_ = EncodageDuTheme(dossier() / fichierOctets());
  if (!FichierExiste(dossier() / fichierOctets()))
    Message(fenetre, MessageThemeIntrouvable(fichier_), Boutons::Ok, Icone::Exclamation, fenetre->windowTitle());
}

void VueDocument::listerThemes(ListeTriee& themes) const {
  themes.modele()->definirLecture(TitreDeTheme);
  themes.ajouterTous(DeCp1252(ListerThemes(dossier())));
}

void VueDocument::chargerThemes(ListeTriee& themes) const {
  listerThemes(themes);
  if (themes.nombre() > 0) themes.definirIndex(0);
}

QString VueDocument::texte(int i) const {
  return i == 2 ? texte_->texte() : lignes_[static_cast<std::size_t>(i)]->texte();
}

std::array<QString, 5> VueDocument::textes() const {
  std::array<QString, 5> t;
  for (int i = 0; i < 5; ++i) t[static_cast<std::size_t>(i)] = texte(i);
  return t;
}

void VueDocument::definir(int i, const QString& texte) {
  if (i == 2)
    texte_->definirTexte(texte);
  else
    lignes_[static_cast<std::size_t>(i)]->definirTexte(texte);
}

void VueDocument::vider() {
  const QScopedValueRollback remplissage(remplissage_, true);
  for (int i = 0; i < 5; ++i) definir(i, QString());
}

void VueDocument::afficherChamps(std::string_view texteDocument) {
  const QScopedValueRollback remplissage(remplissage_, true);
  for (int i = 0; i < 5; ++i) {
    definir(i, QString());
    definir(i, ValeurAffichee(ExtraireChamp(TagsChamps[i], texteDocument), encodage_));
  }
}

void VueDocument::listerTitres() {
  titres_->listerTitres(dossier(), fichierOctets(), encodage_);
}

Document VueDocument::lireDocumentChoisi() const {
  const int i = titres_->index();
  if (titres_->nombre() == 0 || i < 0) return {};
  return LireDocument(dossier(), fichierOctets(), versTheme(IdentifiantDeTitre(titres_->texte(i))));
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

bool VueDocument::relister() {
  const QString affiche = texte(0);
  // Another program changed the file: an editor may have saved it in the other encoding.  Read
  // again, it is decided again, so that nothing is written into it in the former one.
  encodage_ = EncodageDuTheme(dossier() / fichierOctets());
  listerTitres();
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

} // namespace orv::ui
