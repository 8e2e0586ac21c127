// The rows of orv_bench that a user feels: the whole windows on the benchmark theme, with their
// widgets, lists and painting, driven offscreen (main sets QT_QPA_PLATFORM) as the tests drive
// them.  Each run is a child of its own with a fresh application.  The program's start counts
// from the fork, as a start counts from the user's double click; an action inside the running
// program counts from the click, its application and window set up before (Chrono, Banc.h).
#include "bench/Banc.h"
#include "bench/Generateur.h"

#include "consultation/Consultation.h"
#include "consultation/Marquage.h"
#include "toolkit/VueDocument.h"
#include "toolkit/Controles.h"
#include "creation/Creation.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"
#include "consultation/Selection.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace orv::banc {

namespace {

// The application of one child, set up as the program's start-up sets it up (the hourglass and
// its pending events around each read of the theme).
class Application {
public:
  Application() : application_(argc_, argv_) { ui::InstallerSablier(); }

private:
  int argc_ = 1;
  char nom_[10] = "orv_bench";
  char* argv_[2] = {nom_, nullptr};
  QApplication application_;
};

QString Dossier(const Contexte& ctx) { return QFile::decodeName(QByteArray::fromStdString(ctx.dossier.string())); }

// Shows a window and returns once it is drawn.
void Afficher(QWidget& fenetre) {
  fenetre.show();
  (void)QTest::qWaitForWindowExposed(&fenetre);
  QCoreApplication::processEvents();
}

template <class T> T* Controle(const QWidget& fenetre, const char* nom) {
  T* c = fenetre.findChild<T*>(QLatin1String(nom));
  if (c == nullptr) throw std::runtime_error(std::string("contrôle introuvable : ") + nom);
  return c;
}

// The window shows the first of `titres` titles: its title box is filled and the position reads 1/N.
std::string PremierDocumentAffiche(const QWidget& fenetre, std::size_t titres) {
  const QString position = Controle<QLabel>(fenetre, "Etiq_Position")->text();
  if (position != QStringLiteral("1/%1").arg(titres)) return "position affichée : " + position.toStdString();
  if (Controle<ui::ZoneTexte>(fenetre, "Saisie_1")->texte().isEmpty()) return "aucun document affiché";
  return {};
}

// The program starts on the theme: its application, the consultation window with the theme's
// titles, keywords and authors, and the first document drawn.
std::string ConsultationAffichee(const Contexte& ctx) {
  Application application;
  Consultation fenetre(Dossier(ctx));
  Afficher(fenetre);
  ctx.chrono->fin();
  return PremierDocumentAffiche(fenetre, ctx.jeu.nbDocuments);
}

// A click on "Selectionner" with four criteria on the text field, one of them a phrase found in
// about one text in eighty; until the documents found are listed and the first is drawn.
std::string SelectionFenetre(const Contexte& ctx) {
  Application application;
  ui::Repondeur repondeur;
  repondeur.message = [](const ui::Question&) { return ui::Reponse::Ok; };
  ui::InstallerRepondeur(repondeur);
  Consultation fenetre(Dossier(ctx));
  Afficher(fenetre);
  const char* criteres[4] = {"sous-marin", "vieux château", "pomme de pin", "xylophone"};
  for (int i = 0; i < 4; ++i)
    Controle<ui::ZoneTexte>(fenetre, ("Saisie_Critere_" + std::to_string(i)).c_str())
        ->definirTexte(QString::fromUtf8(criteres[i]));
  QPushButton* selectionner = Controle<QPushButton>(fenetre, "btn_Selectionner");

  ctx.chrono->debut();
  selectionner->click();
  QCoreApplication::processEvents();
  ctx.chrono->fin();

  // The window's result against the selection's own pass on the same criteria.
  const auto titres = Controle<ui::ListeDeroulante>(fenetre, "Liste_titres");
  if (ctx.verifier) {
    consultation::EnsembleIdentifiants tous;
    tous.toutLeTheme();
    std::vector<std::string> formes;
    for (const char* critere : criteres)
      formes.push_back(consultation::FormeRecherche(consultation::ChampTexte, VersCp1252(critere)));
    const auto attendu =
        consultation::SelectionnerDocuments(ctx.dossier, ctx.jeu.fichier, tous, consultation::ChampTexte, formes);
    // Nothing found: the window says so and shows the whole theme again.
    const std::size_t affiches = attendu.valeur.empty() ? ctx.jeu.nbDocuments : attendu.valeur.size();
    if (static_cast<std::size_t>(titres->nombre()) != affiches)
      return std::to_string(titres->nombre()) + " titres affichés au lieu de " + std::to_string(affiches);
    const bool message = !ui::QuestionsPosees().isEmpty();
    if (message != attendu.valeur.empty()) return "message « Aucun document trouvé » inattendu";
    return PremierDocumentAffiche(fenetre, affiches);
  }
  if (titres->nombre() <= 0 || !ui::QuestionsPosees().isEmpty()) return "aucun document trouvé";
  return PremierDocumentAffiche(fenetre, static_cast<std::size_t>(titres->nombre()));
}

// A click on "Créer/modifier les documents": until the editing window is drawn with the theme's
// titles and keywords and its first document.  It opens on the theme the consultation window
// shows, whose lists it takes (the file has not changed).
std::string EditionOuverte(const Contexte& ctx) {
  Application application;
  Consultation fenetre(Dossier(ctx));
  std::unique_ptr<Creation> edition;
  // As the program's start-up wires it, but shown without its own event loop, which would not
  // return until the window is closed.
  fenetre.ouvrirEdition = [&](QWidget* parent) {
    edition = std::make_unique<Creation>(Dossier(ctx), parent, fenetre.listesDuTheme());
    Afficher(*edition);
    ctx.chrono->fin();
  };
  Afficher(fenetre);
  QPushButton* bouton = Controle<QPushButton>(fenetre, "Btn_Edition");

  ctx.chrono->debut();
  bouton->click();

  if (!edition) return "la fenêtre d'édition ne s'est pas ouverte";
  return PremierDocumentAffiche(*edition, ctx.jeu.nbDocuments);
}

// The marks of the longest text a record holds (65000 characters), one word in eight found
// by a chain of two selections (a word of the text, then a phrase of the title): from the call
// that marks the document shown to the text box drawn with its marks.  The window is that of an
// empty folder, its boxes filled as the display of a record fills them.
std::string MarquageTexteLong(const Contexte& ctx) {
  Application application;
  Consultation fenetre(Dossier(ctx));
  Afficher(fenetre);
  const char* mots[] = {"Le", "marché", "de", "saison", "offre", "des", "pommes,", "chat"};
  std::string texte; // Windows-1252
  std::size_t trouves = 0;
  for (std::size_t i = 0; texte.size() < 64990; ++i) {
    const std::string mot = ui::VersCp1252(QString::fromUtf8(mots[i % 8]));
    // A line break ("|") joins the words on both sides of it into one.
    if (i % 8 == 7 && i % 97 != 96 && i % 97 != 0) ++trouves;
    texte += mot + (i % 97 == 96 ? "|" : " ");
  }
  texte.resize(65000, '.');
  const std::string titre = "Le chat du march\xE9"; // Windows-1252
  Fiche document;
  document[Champ::Id] = "X";
  document[Champ::Titre] = titre;
  document[Champ::Texte] = texte;
  document[Champ::Auteur] = "Anne";
  document[Champ::MotsCles] = "chat";
  Controle<ui::ZoneTexte>(fenetre, "Saisie_1")->definirTexte(ui::ValeurAffichee(titre));
  Controle<ui::ZoneTexteMulti>(fenetre, "Saisie_2")->definirTexte(ui::ValeurAffichee(texte));
  QCoreApplication::processEvents();
  auto* marquage = fenetre.findChild<Marquage*>();
  if (marquage == nullptr) return "la fenêtre ne marque pas";
  marquage->ajouter(consultation::ChampTexte, {consultation::FormeRecherche(consultation::ChampTexte, "chat")});
  marquage->ajouter(consultation::ChampTitre, {consultation::FormeRecherche(consultation::ChampTitre, "du march\xE9")});

  ctx.chrono->debut();
  marquage->marquer(document, Encodage::Windows1252);
  Controle<ui::ZoneTexteMulti>(fenetre, "Saisie_2")->viewport()->repaint();
  ctx.chrono->fin();

  if (marquage->marques(2).size() != trouves)
    return std::to_string(marquage->marques(2).size()) + " passages marqués au lieu de " + std::to_string(trouves);
  if (marquage->marques(1).size() != 1) return "le titre n'est pas marqué";
  return {};
}

// 20 steps of the scroll bar, each showing its document and drawing it, on the whole theme or
// within a selection on the text field of a word that almost every generated text holds a few
// times.  Within the selection, with `marques` each document is marked as it is shown; without,
// the chain is forgotten after the selection, so that the same documents are shown unmarked, as
// the window showed them before it marked anything: the two rows side by side give what the marks
// cost to browsing.
std::string Defiler(const Contexte& ctx, bool selection, bool marques) {
  Application application;
  ui::Repondeur repondeur;
  repondeur.message = [](const ui::Question&) { return ui::Reponse::Ok; };
  ui::InstallerRepondeur(repondeur);
  Consultation fenetre(Dossier(ctx));
  Afficher(fenetre);
  if (selection) {
    Controle<ui::ZoneTexte>(fenetre, "Saisie_Critere_0")->definirTexte(QStringLiteral("château"));
    Controle<QPushButton>(fenetre, "btn_Selectionner")->click();
    QCoreApplication::processEvents();
    if (!ui::QuestionsPosees().isEmpty()) return "aucun document trouvé";
    if (!marques) fenetre.findChild<Marquage*>()->oublier();
  }
  const auto titres = Controle<ui::ListeDeroulante>(fenetre, "Liste_titres");
  auto* barre = Controle<ui::Defilement>(fenetre, "Defilement_titres");
  auto* texte = Controle<ui::ZoneTexteMulti>(fenetre, "Saisie_2");
  const int pas = std::min(20, titres->nombre() - 1);
  if (pas < 1) return "trop peu de documents";

  ctx.chrono->debut();
  for (int i = 2; i <= pas + 1; ++i) {
    barre->definirValeur(i);
    texte->viewport()->repaint();
  }
  ctx.chrono->fin();

  if (titres->index() != pas) return "le défilement n'a pas atteint le document " + std::to_string(pas + 1);
  const auto* marquage = fenetre.findChild<Marquage*>();
  if (marques == (marquage == nullptr || marquage->marques(2).empty())) return "marques inattendues";
  return {};
}

} // namespace

// Their memory target leaves room for the toolkit's libraries and fonts (about 40 MB before any
// theme is read) and still catches a window that would hold the theme in memory.
std::vector<Operation> OperationsFenetres() {
  constexpr double memoire = 128.0;
  return {
      {"Fenêtre : consultation affichée", {{Reference::Cp, 6.0}}, Preparation::Partage, ConsultationAffichee, memoire},
      {"Fenêtre : une sélection", {{Reference::Cp, 3.0}}, Preparation::Partage, SelectionFenetre, memoire},
      {"Fenêtre : édition ouverte", {{Reference::Cp, 4.0}}, Preparation::Partage, EditionOuverte, memoire},
      // Each step reads the theme to find its record: at most the time of three grep -c each.
      {"Fenêtre : défiler 20 documents", {{Reference::GrepC, 60.0}}, Preparation::Partage,
       [](const Contexte& ctx) { return Defiler(ctx, false, false); }, memoire},
      {"Fenêtre : défiler la sélection", {{Reference::GrepC, 60.0}}, Preparation::Partage,
       [](const Contexte& ctx) { return Defiler(ctx, true, false); }, memoire},
      {"Fenêtre : défiler, marques", {{Reference::GrepC, 60.0}}, Preparation::Partage,
       [](const Contexte& ctx) { return Defiler(ctx, true, true); }, memoire},
      // 10 ms on a theme whose grep -c takes 25 ms, as the benchmark's theme at its real size.
      {"Fenêtre : marquer 65000 car.", {{Reference::GrepC, 0.4}}, Preparation::DossierVide,
       MarquageTexteLong, memoire},
  };
}

} // namespace orv::banc
