// The consultation window's controls, one row per control, in the order of its layout table:
// name, kind, left, top, width, height (twips), font, caption, tooltip, parent frame, looks and
// colours.  The decorative lines come first, so that they lie behind every control; a line's four
// numbers are its two ends (x1, y1, x2, y2).
#include "consultation/Consultation.h"

namespace orv {

namespace {

using ui::Controle;
using ui::SansCouleur;
using namespace ui::tables;

// Colours are packed as one 0xRRGGBB integer: Violet here has the same 192, 0, 192 components as
// the QColor that Consultation.cpp uses for the selection label and the logo, so the two must
// change together.
constexpr std::int32_t Violet = 0xC000C0, Bleu = 0x0000FF, Blanc = 0xFFFFFF;

// Every name must match a name that Consultation::construire looks up with Prendre or Associer,
// including the hidden Saisie_Critere_4, because the window's array has five boxes. The row order
// of Option_Sel_0 to Option_Sel_3 (title, text, author, keywords) is the index that champCherche
// returns: clicMotCle checks index 3 for keywords, and ChoisirTheme checks index 1 for text. Rows
// that stop early leave their remaining fields at their defaults. Line_3 is a horizontal rule at y
// 2040 from x 11820 back to 3720. The other short lines drop from 1740 onto it, and Line_6 runs
// down the left edge of the document area from the same point. At 96 dots per inch, 15 twips make
// one pixel, so a width of 2235 is about 149 pixels.
constexpr Controle Table[] = {
    {"Line_0", Trait, 4560, 1740, 4560, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_1", Trait, 6540, 1740, 6540, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_2", Trait, 8400, 1740, 8400, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_3", Trait, 11820, 2040, 3720, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_4", Trait, 10320, 1740, 10320, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_5", Trait, 11820, 1740, 11820, 2040, Defaut, nullptr, nullptr, nullptr, Normal, Violet},
    {"Line_6", Trait, 3720, 2040, 3720, 9240, Defaut, nullptr, nullptr, nullptr, Normal, Violet},

    {"Btn_Edition", Bouton, 180, 180, 2235, 315, Defaut, "&Créer/modifier les documents",
     "Ouvre une fenêtre de création de  nouveau thèmes et/ou documents"},
    {"Etiq_11", Etiquette, 180, 600, 975, 255, Arial975, "Imprimer", nullptr, nullptr, Centre},
    {"Btn_ImprimerCourant", Bouton, 180, 900, 975, 315, Defaut, "&Document",
     "Envoie au Bloc-Note le document affiché à l'écran"},
    {"Btn_ImprimerSelectionnes", Bouton, 1320, 900, 1095, 315, Defaut, "Selectio&nnés",
     "<Envoie à la suite au Bloc-Note tous les documents de la sélection."},
    {"Etiq_5", Etiquette, 180, 1320, 1035, 255, Arial975, "&Mots clés :", nullptr, nullptr, Droite},
    {"Liste_MotsCles", Liste, 180, 1620, 2235, 5490, Arial825},
    {"Etiq_0", Etiquette, 240, 7200, 1035, 255, Arial975, "&Auteurs/ref :", nullptr, nullptr, Droite},
    {"Liste_Auteurs", Liste, 180, 7500, 2235, 1920, Arial825},
    {"Liste_sel", Liste, 2460, 4380, 915, 615, Defaut, nullptr, nullptr, nullptr, Cache},
    {"Etiq_6", Etiquette, 2880, 240, 975, 255, Arial975, "T&hèmes :", nullptr, nullptr, Droite},
    {"Liste_themes", Liste, 3900, 180, 9915, 1050, Courier, nullptr, nullptr, nullptr, Normal, SansCouleur, Blanc},
    {"Etiq_8", Etiquette, 2460, 1500, 1155, 555, Arial975, "&Filtres de  recherche :", nullptr, nullptr,
     Droite | Retour},
    {"Saisie_Critere_0", Zone, 3900, 1500, 1335, 345, Arial975, nullptr, nullptr, nullptr, Normal, Bleu},
    {"Saisie_Critere_1", Zone, 5820, 1500, 1335, 345, Arial975, nullptr, nullptr, nullptr, Normal, Bleu},
    {"Saisie_Critere_2", Zone, 7680, 1500, 1335, 345, Arial975, nullptr, nullptr, nullptr, Normal, Bleu},
    {"Saisie_Critere_3", Zone, 9600, 1500, 1335, 345, Arial975, nullptr, nullptr, nullptr, Normal, Bleu},
    // Always empty: the compaction of the criteria reads it after the fourth box.
    {"Saisie_Critere_4", Zone, 10980, 1500, 195, 345, Defaut, nullptr, nullptr, nullptr, Cache},
    {"Etiq_9", Etiquette, 5340, 1560, 315, 255, Arial975, "OU", nullptr, nullptr, Droite, Violet},
    {"Etiq_10", Etiquette, 7260, 1560, 315, 255, Arial975, "OU", nullptr, nullptr, Droite, Violet},
    {"Etiq_12", Etiquette, 9120, 1560, 315, 255, Arial975, "OU", nullptr, nullptr, Droite, Violet},
    {"btn_Selectionner", Bouton, 11220, 1500, 1095, 375, Defaut, "&Selectionner"},
    {"Btn_Deselectionner", Bouton, 12360, 1500, 615, 375, Defaut, "T&out"},
    {"LogoAuteur", Image, 13560, 1440, 180, 600, Defaut},
    {"Etiq_Sel", Etiquette, 3960, 2100, 9795, 255, Arial975,
     "On obtient un ET logique en faisant plusieurs sélections de suite.", nullptr, nullptr, Centre},
    {"Etiq_7", Etiquette, 2460, 2460, 1095, 255, Arial975, "Doc&uments :", nullptr, nullptr, Droite},
    {"Liste_titres", Deroulante, 3900, 2400, 9915, 375, Courier},
    {"Defilement_titres", Defilement, 3900, 2880, 8175, 315, Defaut},
    {"Etiq_Position", Etiquette, 12300, 2880, 1515, 315, Arial12, nullptr, nullptr, nullptr, Centre | Opaque},
    {"Etiq_1", Etiquette, 2580, 3300, 975, 255, Arial975, "&Titre :", nullptr, nullptr, Droite},
    {"Option_Sel_0", Option, 3600, 3300, 255, 315, Defaut, "Option1"},
    {"Saisie_1", Zone, 3900, 3300, 9975, 375, Arial975, nullptr, nullptr, nullptr, LectureSeule},
    {"Saisie_0", Zone, 12720, 3240, 1155, 375, SansSerif975, nullptr, nullptr, nullptr, Cache | LectureSeule},
    {"Etiq_4", Etiquette, 2580, 3780, 975, 255, Arial975, "Te&xte :", nullptr, nullptr, Droite},
    {"Option_Sel_1", Option, 3600, 3780, 255, 315, Defaut, "Option1"},
    {"Saisie_2", ZoneMulti, 3900, 3780, 9915, 4695, Arial975, nullptr, nullptr, nullptr, LectureSeule},
    {"Etiq_2", Etiquette, 2580, 8580, 975, 255, Arial975, "Auteur/&ref :", nullptr, nullptr, Droite},
    {"Option_Sel_2", Option, 3600, 8580, 255, 315, Defaut, "Option1"},
    {"Saisie_3", Zone, 3900, 8580, 9975, 375, Arial975, nullptr, nullptr, nullptr, LectureSeule},
    {"Etiq_3", Etiquette, 2580, 9060, 975, 255, Arial975, "Mots c&lés :", nullptr, nullptr, Droite},
    {"Option_Sel_3", Option, 3600, 9060, 255, 315, Defaut, "Option1"},
    // The keyword box takes typing, which is never read.
    {"Saisie_4", Zone, 3900, 9060, 9975, 375, Arial975},
};

// The names a screen reader says where the table gives none: the criterion boxes share one label,
// the scroll bar and the logo have none.
constexpr ui::NomLecteur Noms[] = {
    {"Saisie_Critere_0", "Filtre de recherche 1"},
    {"Saisie_Critere_1", "Filtre de recherche 2"},
    {"Saisie_Critere_2", "Filtre de recherche 3"},
    {"Saisie_Critere_3", "Filtre de recherche 4"},
    {"Defilement_titres", "Défilement des documents"},
    {"LogoAuteur", "À propos d'ORV2"},
};

} // namespace

// The spans view arrays of static storage duration, so they stay valid after the call, as
// ConstruireFenetre needs for the window it builds. Their sizes come from the arrays, so adding a
// row needs no count to be changed anywhere.
std::span<const ui::Controle> ControlesConsultation() { return Table; }
// Only controls listed here get a spoken name beyond what the table gives. A name that matches no
// control in the table reaches no control.
std::span<const ui::NomLecteur> NomsLecteurConsultation() { return Noms; }

} // namespace orv
