// The theme store: theme files, their records and the list entries that point back into them.
//
// Everything here works on Windows-1252 bytes held in std::string: one byte is one character,
// and positions count characters.  Nothing here knows about widgets; the folder of the themes
// is always passed in, never kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Erreurs.h"
#include "Enregistrements.h"

namespace orv {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// File format
// ---------------------------------------------------------------------------------------------

inline constexpr std::string_view TagId = "[ID]";
inline constexpr std::string_view TagTitre = "[TITRE]";
inline constexpr std::string_view TagTexte = "[TEXTE]";
inline constexpr std::string_view TagAuteur = "[AUTEUR]";
inline constexpr std::string_view TagMotsCles = "[MOTS_CLES]";
inline constexpr std::string_view Separateur = "-----";
inline constexpr std::string_view FinLigne = "\r\n";
inline constexpr std::string_view EnTeteTheme = "ORV2 ";

// The five field tags in the order of the record (and of the boxes Saisie(0) to Saisie(4)).
inline constexpr std::string_view TagsChamps[5] = {TagId, TagTitre, TagTexte, TagAuteur, TagMotsCles};

inline constexpr std::string_view NomFichierScratch = "Temp.dat";

// The export files that the consultation window writes in the folder; no theme is ever created
// under these names (in any letter case).
inline constexpr std::string_view FichierDocumentUnique = "Sortie_document_unique.txt";
inline constexpr std::string_view FichierDocumentsMultiples = "Sortie_documents_multiples.txt";
// True for a name that the program keeps for a file of its own (Temp.dat, the exports), letter
// case ignored.
bool NomReserve(std::string_view fichier);

// Width of the title part of the list entries.
inline constexpr std::size_t ColonneTitre = 75;
inline constexpr std::size_t LongueurTitreListe = 74;

// ---------------------------------------------------------------------------------------------
// Hourglass hook: the long reads and rewrites call debut() before they start and fin() after
// they end.  The windows plug the wait cursor and the running of pending events in here.
// ---------------------------------------------------------------------------------------------

struct CrochetsAttente {
  std::function<void()> debut;
  std::function<void()> fin;
};
void DefinirCrochetsAttente(CrochetsAttente crochets);

// RAII guard calling the hooks; also used by the windows around their own long work.
class Attente {
public:
  Attente();
  ~Attente();
  Attente(const Attente&) = delete;
  Attente& operator=(const Attente&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Text helpers (Windows-1252)
// ---------------------------------------------------------------------------------------------

// Lower case of one Windows-1252 character, accented capitals included (É -> é, Œ -> œ).
char MinusculeCp1252(char c);
// Whole strings equal when letter case is ignored.
bool EgalSansCasse(std::string_view a, std::string_view b);
// Blanks (spaces) removed at both ends.
std::string_view SansBlancs(std::string_view s);

// ---------------------------------------------------------------------------------------------
// List entries
// ---------------------------------------------------------------------------------------------

// Title trimmed and cut to 75 characters, blanks up to column 75, "|", file name.
std::string EntreeTheme(std::string_view titre, std::string_view fichier);
// Title cut to 74 characters, blanks up to column 75 (at least one), identifier.
std::string EntreeTitre(std::string_view titre, std::string_view identifiant);
// A theme entry's file name: everything after the title column and its "|" (column 76), so that a
// "|" in the title or in the file name does not move it.
std::string_view FichierDeEntree(std::string_view entreeTheme);
// A theme entry's title: the title column, trimmed.
std::string_view TitreDeEntree(std::string_view entreeTheme);
// The text after the last blank (a title entry's identifier).
std::string_view IdentifiantDeEntree(std::string_view entreeTitre);

// ---------------------------------------------------------------------------------------------
// Catalogue and record access
// ---------------------------------------------------------------------------------------------

// One EntreeTheme per theme file of the folder, in the order the file system gives them.
std::vector<std::string> ListerThemes(const fs::path& dossier);

// One EntreeTitre per "[TITRE]" line, in file order.  A missing file gives nothing.
std::vector<std::string> ListerTitres(const fs::path& dossier, std::string_view fichier);

// The distinct keywords of the theme in first-seen order, as a sorted list without
// duplicates (letter case ignored) would receive them; empty pieces are always added.
std::vector<std::string> ListerMotsCles(const fs::path& dossier, std::string_view fichier);

// The distinct non-blank authors of the theme, first-seen order, letter case ignored.
std::vector<std::string> ListerAuteurs(const fs::path& dossier, std::string_view fichier);

struct Document {
  std::string texte;      // TexteDocument: five lines joined by CR LF, or empty
  std::int64_t ligne = 0; // 1-based line of its "[ID]" line; when not found, the file's line count
  bool trouve = false;
};

// The first record whose whole "[ID]" line is "[ID]" + identifiant.  A record that the end of the
// file cuts short gives what was read up to the end.
Document LireDocument(const fs::path& dossier, std::string_view fichier, std::string_view identifiant);

// The value of the field whose line begins with the tag (brackets optional), or "".
// Only a tag at the start of a line counts: a value holding another field's tag does not
// shadow that field.
std::string ExtraireChamp(std::string_view tag, std::string_view texte);

// The text with the value of the tag's line replaced, or the field added as a last line;
// always ends with CR LF.
std::string RemplacerChamp(std::string_view tag, std::string_view texte, std::string_view valeur);

// True when the path names a file that can be opened for reading.
bool FichierExiste(const fs::path& chemin);

// True when the path names a regular file whose first line passes the header test ("ORV2 ", letter
// case ignored): a theme, whatever its name.
bool EstUnTheme(const fs::path& chemin);

// Index of the first item equal to the text when letter case is ignored, or -1.  An empty text
// is never found.
int ChercherExact(const std::vector<std::string>& liste, std::string_view texte);

// ---------------------------------------------------------------------------------------------
// Identifiers and text transforms
// ---------------------------------------------------------------------------------------------

// Day number (days since 30 December 1899) of today's local date.
std::int64_t JourDuCalendrier();
// Day number of a given date.
std::int64_t JourDuCalendrier(int annee, unsigned mois, unsigned jour);

// Product 0..15 converted to the nearest integer, ties to even.
int ChiffreAleatoire(float produit);

// A new identifier: the day number in capital hexadecimal, then four random digits.
std::string NouvelIdentifiant();
std::string NouvelIdentifiant(std::int64_t jour);

// Draw uniformly in [0, 1) from the generator that NouvelIdentifiant reseeds.
float Aleatoire();

std::string NomFichierTheme(std::string_view titre);

std::string NormaliserTexte(std::string_view texte);
// Same, into a buffer kept by the caller (no allocation once it is large enough).
void NormaliserTexte(std::string_view texte, std::string& resultat);

// ---------------------------------------------------------------------------------------------
// Writing theme files
// ---------------------------------------------------------------------------------------------

// The backup name: every ".txt" replaced by ".old"; a name holding no lower-case ".txt" gets its
// extension replaced by ".old" (or ".old" appended), so it never equals the theme's own name.
std::string NomSauvegarde(std::string_view fichier);

// True when the name is a plain file name that stays directly in the folder.
bool NomFichierSur(std::string_view fichier);

// Creates a new theme file holding the header "ORV2 " + titre and the separator.  Never replaces
// an existing file (FichierExistant).
Erreur CreerTheme(const fs::path& dossier, std::string_view fichier, std::string_view titre);

// Appends one record (TexteDocument, CR LF, "-----", CR LF) at the end of the theme.  The theme
// holds either its former content or the former content followed by the whole record.
Erreur AjouterDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument);

// Removes the record whose "[ID]" line is line `ligne` when it bears the identifier and is a whole
// six-line record; otherwise the first such record with that identifier; otherwise nothing
// (DocumentIntrouvable).  ligne 0 leaves every file alone.
Erreur RetirerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                       std::string_view identifiant);

// Removal and append in one rewrite (the save of an edited document): the stored record is left
// out (as RetirerDocument finds it, or nothing when ligne is 0 or it is gone) and the new record
// goes at the end.
Erreur RemplacerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                         std::string_view identifiant, std::string_view texteDocument);

// Renames or (nouveau empty) removes a keyword in every "[MOTS_CLES]" line.
Erreur RemplacerMotCle(const fs::path& dossier, std::string_view fichier, std::string_view ancien,
                       std::string_view nouveau);

// One keyword line value rewritten as RemplacerMotCle does (exposed for tests and the windows).
std::string RemplacerMotCleDansValeur(std::string_view valeur, std::string_view ancien,
                                      std::string_view nouveau);

// Puts Temp.dat in the theme's place, the theme as it was kept under its backup name.  Atomic:
// at no instant is the theme file missing or partial.
Erreur InstallerFichierTemporaire(const fs::path& dossier, std::string_view fichier);

// Deletes Temp.dat, every ".old" file and any temporary file left by an interrupted write.
void NettoyerFichiersTemporaires(const fs::path& dossier);

// ---------------------------------------------------------------------------------------------
// Maintenance: sorting a theme and generating test themes
// ---------------------------------------------------------------------------------------------

// Progress of a long operation: done out of total; answering false asks to stop (honoured where
// stopping leaves a whole theme).
using Progression = std::function<bool(std::uint64_t fait, std::uint64_t total)>;

// Writes Temp.dat with the header "ORV2 " followed by the theme's title as its first line holds it
// (trimmed), then the whole records in the order of the title list's entries (each entry takes the
// record it was made from: same title and identifier, the next one in file order when several are
// alike), then every other piece in file order and unchanged: records that no entry took,
// incomplete records, stray lines.  Then installs it in the theme's place.  One pass to find the
// records, one copy of each: time linear in the file, memory linear in the number of records only.
Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, const std::vector<std::string>& entrees,
                  const Progression& progression = {});

// A random word of 0 to 20 letters a..z.
std::string MotAleatoire();

// Reads an answer by the leading-number rule (blanks anywhere ignored, sign, digits, decimal
// point, exponent, &H and &O prefixes), rounded to the nearest integer with halves to even.
// Nothing readable gives 0; a value outside a signed 32-bit integer gives nothing.
std::optional<std::int32_t> LireNombre(std::string_view reponse);

struct ResultatStress {
  Erreur erreur = Erreur::Aucune;
  std::string fichier;          // name of the theme created
  std::int64_t enregistrements = 0; // records written (fewer when stopped)
};

// The most records a generated theme can hold: identifiers are distinct within the file and a
// day offers 65536 of them.
inline constexpr std::int64_t MaximumStress = 65536;

// Creates a new theme named by a new identifier (never an existing file) holding N generated
// records whose text lines are at least L characters long.  `horodatage` is "dd/mm/yyyy hh:mm".
// Stopping through the progression keeps the records already written: the theme stays whole.
ResultatStress GenererStressTest(const fs::path& dossier, std::int64_t n, std::int64_t l,
                                 std::string_view horodatage, const Progression& progression = {});

// ---------------------------------------------------------------------------------------------
// Streaming helpers for the windows' own passes over a theme (selection, export, sort)
// ---------------------------------------------------------------------------------------------

// Reads a file line by line (CR LF, a lone LF or a lone CR ends a line), without an allocation per
// line.
class LecteurLignes {
public:
  explicit LecteurLignes(const fs::path& chemin);
  ~LecteurLignes();
  LecteurLignes(const LecteurLignes&) = delete;
  LecteurLignes& operator=(const LecteurLignes&) = delete;

  bool ouvert() const { return fd_ >= 0; }
  bool erreur() const { return erreur_; }
  // The next line without its line end; valid until the next call.  False at the end.
  bool lire(std::string_view& ligne);
  // Byte offset of the start of the line last returned.
  std::uint64_t position() const { return debutLigne_; }
  // Byte offset just after the line last returned and its line end.
  std::uint64_t positionSuivante() const { return offsetTampon_ + debut_; }
  std::int64_t numero() const { return numero_; }

private:
  bool remplir();
  int fd_ = -1;
  bool erreur_ = false;
  bool fin_ = false;
  std::string tampon_;
  std::size_t debut_ = 0, finDonnees_ = 0;
  std::uint64_t offsetTampon_ = 0, debutLigne_ = 0;
  std::int64_t numero_ = 0;
};

// Reads byte ranges of a file (records found by an earlier pass over it).
class LecteurPlages {
public:
  explicit LecteurPlages(const fs::path& chemin);
  ~LecteurPlages();
  LecteurPlages(const LecteurPlages&) = delete;
  LecteurPlages& operator=(const LecteurPlages&) = delete;
  bool ouvert() const { return fd_ >= 0; }
  // Bytes [debut, fin) into `octets`; false when they cannot all be read.
  bool lire(std::uint64_t debut, std::uint64_t fin, std::string& octets);

private:
  int fd_ = -1;
};

// Writes a new file under a temporary name in the same folder; `valider` flushes it to disk and
// gives it its final name (replacing it, or, with `sansRemplacer`, only when no such file exists).
// A writer destroyed without valider() removes its temporary file.
class EcrivainAtomique {
public:
  EcrivainAtomique(const fs::path& dossier, std::string_view fichierFinal);
  // The new file takes the place of this path; its temporary name is in the path's folder.
  explicit EcrivainAtomique(const fs::path& cheminFinal);
  ~EcrivainAtomique();
  // A file that can be made again from the themes (an export) need not wait for the disk: it is
  // still written whole before it takes its name, but not flushed.
  void sansSynchronisation() { durable_ = false; }
  // The new file gets the permissions (and, where allowed, the owner) of the file it replaces.
  void memesDroits(std::uint32_t mode, std::uint32_t proprietaire, std::uint32_t groupe);
  EcrivainAtomique(const EcrivainAtomique&) = delete;
  EcrivainAtomique& operator=(const EcrivainAtomique&) = delete;

  bool ok() const { return !erreur_; }
  void ecrire(std::string_view octets);
  void ligne(std::string_view texte) { ecrire(texte); ecrire(FinLigne); }
  // Copies the whole content of an open file descriptor (from its start) into the new file.
  void copierDe(int fdSource);
  // `aussiSous`: a second path (in the same file system when possible) given to the same content
  // before the final one.
  Erreur valider(bool sansRemplacer = false, const fs::path& aussiSous = {});
  void abandonner();

private:
  void ouvrir();
  // Hands the buffer over to be written; `plein` when it is full (a large file: the writing then
  // goes on beside the filling of the next buffer).  vider(false) waits for everything.
  bool vider(bool plein = false);
  bool ecrireMaintenant(const std::string& octets);
  bool DonnerAussiLeNom(const fs::path& chemin);
  fs::path dossier_, final_, temporaire_;
  int fd_ = -1;
  bool erreur_ = false;
  std::string tampon_;
  std::uint64_t ecrits_ = 0, lances_ = 0;
  bool durable_ = true;
  struct Fil;
  std::unique_ptr<Fil> fil_;
};

// Asked before a theme file that has other names (hard links) is rewritten: the new content takes
// only the name in the folder, the other names keep the former content.  Answering false stops
// the rewrite (LiensMultiples); with no question set, it stops too.
void DefinirAccordSeparation(std::function<bool(std::string_view fichier)> accord);

// Test hook: makes the n-th following file-system step fail (1 = the next one), 0 = none.
// Returns how many steps have been counted since the last call.
namespace essai {
void EchouerAuPas(int n);
int PasComptes();
// Freezes the clock reading that NouvelIdentifiant reseeds from (negative: the real clock).
void FigerHorloge(double secondesDepuisMinuit);
} // namespace essai

} // namespace orv
