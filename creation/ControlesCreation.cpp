// The editing window's controls, one row per control: name, kind, left, top, width, height
// (twips), font, caption, tooltip, parent frame, looks and colours.  The rectangles come first, so
// that they lie behind every control; the rows inside the frame `Support` are placed relative to
// it.  The order of the rows is the order of the keyboard focus.
#include "creation/Creation.h"

namespace orv {

namespace {

using ui::Controle;
using ui::SansCouleur;
using namespace ui::tables;

constexpr std::int32_t Lavande = 0xCFCFFF, Blanc = 0xFFFFFF, Vert = 0x00C000, Bleu = 0x0000FF;
constexpr const char* DansSupport = "Support";

constexpr Controle Table[] = {
    {"Shape1_1", Rectangle, 240, 2340, 11595, 7095, Defaut, nullptr, nullptr, nullptr, Normal, SansCouleur, Lavande},
    {"Shape1_0", Rectangle, 11940, 2340, 1935, 7095, Defaut, nullptr, nullptr, nullptr, Normal, SansCouleur, Lavande},
    // Its foreground colour would only draw a caption, which it has none of: the controls inside
    // keep the usual text colour.
    {"Support", Cadre, 240, 120, 13695, 2175, Defaut, nullptr, nullptr, nullptr, Normal, SansCouleur, Lavande},

    {"btn_Consultation", Bouton, 180, 120, 375, 315, Wingdings12, "\xE7", "Retour à la consultation", DansSupport},
    {"Etiq_6", Etiquette, 1080, 240, 975, 255, Arial975, "T&hèmes", nullptr, DansSupport},
    {"Saisie_Theme", Zone, 120, 600, 3015, 315, Defaut, nullptr, "Saisir Le titre d'un nouveau thème", DansSupport},
    {"Btn_ThemeSupprimer", Bouton, 3240, 120, 375, 315, Arial12Gras, "X", "Supprimer le thème", DansSupport},
    {"Btn_ThemeNouveau", Bouton, 3240, 600, 375, 315, Wingdings12, "\xE8", "Ajouter le thème", DansSupport},
    {"Liste_themes", Liste, 3720, 120, 9795, 1050, Courier, nullptr, nullptr, DansSupport, Normal, SansCouleur, Blanc},
    {"Etiq_8", Etiquette, 120, 960, 3015, 255, Arial825Italique, "Ajoutez &ici un nouveau titre", nullptr, DansSupport},
    {"Saisie_Titre", Zone, 120, 1260, 3015, 315, Defaut, nullptr, "Saisir le titre d'un nouveau document", DansSupport},
    {"Btn_DocumentNouveau", Bouton, 3240, 1260, 375, 315, Wingdings12, "\xE8", "Nouveau document", DansSupport},
    {"Liste_titres", Deroulante, 3660, 1260, 9855, 375, Courier, nullptr, nullptr, DansSupport},
    {"Etiq_7", Etiquette, 1080, 1680, 1995, 255, Arial975, "&Documents du thème", nullptr, DansSupport},
    {"Btn_StressTest", Bouton, 180, 1740, 375, 315, Arial12Gras, "&S", "Stress test", DansSupport},
    {"Btn_Trier", Bouton, 600, 1740, 375, 315, Arial12Gras, "&T",
     "Trier le fichier dans l'ordre des titres pour une recherche plus rapide", DansSupport},
    {"Btn_DocumentSupprimer", Bouton, 3240, 1740, 375, 315, Arial12Gras, "X", "Supprimer le document", DansSupport},
    {"Defilement_titres", Defilement, 3660, 1740, 8175, 315, Defaut, nullptr, nullptr, DansSupport},
    {"Etiq_Position", Etiquette, 11940, 1740, 1515, 315, Arial12, nullptr, nullptr, DansSupport, Centre | Opaque},

    {"Etiq_1", Etiquette, 360, 2640, 975, 255, Arial975, "Tit&re :", nullptr, nullptr, Droite},
    {"Etiq_4", Etiquette, 360, 3120, 975, 255, Arial975, "Te&xte :", nullptr, nullptr, Droite},
    {"Etiq_2", Etiquette, 360, 7920, 975, 255, Arial975, "&Auteur/ref :", nullptr, nullptr, Droite},
    {"Etiq_3", Etiquette, 360, 8400, 975, 255, Arial975, "Mots c&lés :", nullptr, nullptr, Droite},
    // The identifier and the keywords are written by code only.
    {"Saisie_0", Zone, 10260, 2640, 1155, 375, SansSerif975, nullptr, nullptr, nullptr, LectureSeule},
    {"Saisie_1", Zone, 1440, 2640, 8775, 375, Arial975},
    {"Saisie_2", ZoneMulti, 1440, 3120, 9975, 4695, Arial975},
    {"Saisie_3", Zone, 1440, 7920, 9975, 375, Arial975},
    {"Saisie_4", Zone, 1920, 8400, 9495, 375, Arial975, nullptr, nullptr, nullptr, LectureSeule},
    {"Btn_CopierInterne", Bouton, 420, 3720, 735, 315, Arial975, "&Copier", "Copier le document dans le presse-papier"},
    {"Btn_CollerInterne", Bouton, 420, 4140, 735, 315, Arial975, "C&oller",
     "Insérer le document depuis le presse-papier"},
    {"PPapierInterne", Etiquette, 360, 4860, 855, 495, Defaut, nullptr, nullptr, nullptr, Cache},
    {"Btn_MotCleSupprimer", Bouton, 1440, 8400, 375, 375, Arial12Gras, "X",
     "Supprimer tous les mots clés de ce document"},
    {"Btn_MotCleAjouter", Bouton, 11520, 8400, 375, 375, Wingdings12, "\xE7",
     "Ajouter le mot cle sélectionné au document", nullptr, Inactif},

    {"Etiq_5", Etiquette, 12360, 2340, 975, 255, Arial975, "&Mots clés", nullptr, nullptr, Droite},
    {"Saisie_MotCle", Zone, 12000, 2580, 1815, 375, Arial975, nullptr, "Saisir un mot clé à ajouter à la liste"},
    {"Btn_ListeMotsClesAjouter", Bouton, 12300, 3060, 375, 375, Wingdings12, "\xEA", "Ajouter le mot clé à la liste",
     nullptr, Inactif},
    {"Btn_ListeMotsClesSupprimer", Bouton, 12720, 3060, 375, 375, Arial12Gras, "X",
     "Supprimer le mot clé sélectionné de la liste", nullptr, Inactif},
    {"Btn_ListeMotsClesModifier", Bouton, 13140, 3060, 375, 375, Wingdings12, "\xE9", "Modifier le mot clé", nullptr,
     Inactif},
    {"Liste_MotsCles", Liste, 12000, 3540, 1815, 5700, Arial825},

    {"Etiq_NbCar", Etiquette, 960, 8940, 2835, 255, Arial975, "0 caractère", nullptr, nullptr, Centre},
    {"Btn_DocumentEnregistrer", Bouton, 3840, 8880, 2715, 435, Arial975, "&Enregistrer le document", nullptr, nullptr,
     Normal, SansCouleur, Vert},
    {"Btn_DocumentAnnuler", Bouton, 6600, 8880, 2055, 435, Arial975, "A&nnuler"},
    // The program has no web site: the link opens its documentation, whose place the window finds.
    {"Etiq_LienSite", Image, 9240, 8940, 2115, 255, Arial975Italique, "Documentation", "Ouvre la documentation d'ORV2", nullptr, Droite,
     Bleu},
};

// The names a screen reader says where the table gives none: the controls without a label on
// their line or just above them, and the keyword list, whose label heads the whole column.
constexpr ui::NomLecteur Noms[] = {
    {"Support", "Thèmes et documents"},
    {"Liste_themes", "Thèmes"},
    {"Liste_titres", "Documents du thème"},
    {"Defilement_titres", "Défilement des documents"},
    {"Saisie_0", "Identifiant"},
    {"Saisie_4", "Mots clés"},
    {"Liste_MotsCles", "Mots clés du thème"},
};

} // namespace

std::span<const ui::Controle> ControlesCreation() { return Table; }
std::span<const ui::NomLecteur> NomsLecteurCreation() { return Noms; }

} // namespace orv
