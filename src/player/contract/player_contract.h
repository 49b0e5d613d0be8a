// The player's shared vocabulary: tags, animator states and parameters, the
// derived state sets, upward messages and the entry points other components
// bind to. Every name is compared as an exact, case-sensitive string; use
// these constants instead of repeating the literals.
//
// Index: tags, states, parameters, derived sets, messages.
#pragma once

#include <array>
#include <string_view>

namespace afus::contract {

// ---------------------------------------------------------------- tags
namespace tag {
// Tags are matched whole: JumpTrigger, for one, passes this constant to compare_tag() to ignore
// other colliders.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view DeathZone = "DeathZone";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Box = "Box";
inline constexpr std::string_view MovingPlatform = "MovingPlatform";
inline constexpr std::string_view Hajera = "Hajera";
inline constexpr std::string_view AfusTouch = "AfusTouch";
inline constexpr std::string_view Ache = "Ache";
// A C++ identifier cannot begin with a digit, so the constant's name differs from its text
// "9ajmor".
inline constexpr std::string_view Ajmor9 = "9ajmor";
inline constexpr std::string_view SotiMORT = "SotiMORT";
inline constexpr std::string_view Mataba3che = "Mataba3che";
inline constexpr std::string_view SAVE = "SAVE";
inline constexpr std::string_view thakhefatt = "thakhefatt";
inline constexpr std::string_view facroun = "facroun";
inline constexpr std::string_view minasa = "minasa";
inline constexpr std::string_view nono = "nono";
inline constexpr std::string_view bb = "bb";
inline constexpr std::string_view H = "H";
inline constexpr std::string_view TurnZone = "TurnZone";
inline constexpr std::string_view NoSound = "NoSound";
inline constexpr std::string_view Untagged = "Untagged";
}  // namespace tag

// ---------------------------------------------------------------- player animator states (base layer)
namespace state {
// The text has a space that the identifier lacks. This is the state the ground checks leave for a
// fall, and Graviti makes two move steps per frame in it.
inline constexpr std::string_view BlendTree = "Blend Tree";
inline constexpr std::string_view Edelsoti = "Edelsoti";
// Not a gravity state: Graviti pulls here only while its GravitiActiv is set.
inline constexpr std::string_view sotiRun = "sotiRun";
inline constexpr std::string_view sotiDarwat = "sotiDarwat";
// The fall that both ground checks start. It is in gravity_states, so the pull goes on after the
// switch.
inline constexpr std::string_view sotiIri = "sotiIri";
inline constexpr std::string_view attack1 = "attack1";
inline constexpr std::string_view attack2 = "attack2";
inline constexpr std::string_view attack3 = "attack3";
// Unlike attack1 to attack3, this one is outside gravity_states; Graviti treats it separately,
// with a pull of zero, while gravityyy is set.
inline constexpr std::string_view attack4 = "attack4";
inline constexpr std::string_view owatheJOZZ = "owatheJOZZ";
inline constexpr std::string_view dhagar = "dhagar";
// The text is "dhagar 0", with a space. It is a different state from "dhagar", and only the latter
// is in gravity_states.
inline constexpr std::string_view dhagar0 = "dhagar 0";
inline constexpr std::string_view runn = "runn";
inline constexpr std::string_view debo = "debo";
// The AyiSor names look alike but fall in different sets: AyiSor and AyiSor4 switch the capsule
// off, AyiSor2 has gravity, and AyiSor3 is in none of the derived sets.
inline constexpr std::string_view AyiSor = "AyiSor";
inline constexpr std::string_view AyiSor2 = "AyiSor2";
inline constexpr std::string_view AyiSor3 = "AyiSor3";
inline constexpr std::string_view AyiSor4 = "AyiSor4";
inline constexpr std::string_view ayiAsalom = "ayiAsalom";
inline constexpr std::string_view SobAsalom = "SobAsalom";
inline constexpr std::string_view a3yoya9HAJA = "a3yoya9HAJA";
inline constexpr std::string_view AyiTIYOTH = "AyiTIYOTH";
inline constexpr std::string_view wallAyi = "wallAyi";
inline constexpr std::string_view wallSobb = "wallSobb";
inline constexpr std::string_view soticotidd = "soticotidd";
inline constexpr std::string_view SOTIlAKS = "SOTIlAKS";
inline constexpr std::string_view A3you9Wall = "A3you9Wall";
inline constexpr std::string_view A3YOYA9sOTI = "A3YOYA9sOTI";
inline constexpr std::string_view wallT3angeshe = "wallT3angeshe";
inline constexpr std::string_view sotiUp = "sotiUp";
inline constexpr std::string_view sotidawn = "sotidawn";
inline constexpr std::string_view sotiWalllDarwat = "sotiWalllDarwat";
inline constexpr std::string_view sotSotiiCotit = "sotSotiiCotit";
inline constexpr std::string_view sotiCotitDawnn = "sotiCotitDawnn";
// JumpTrigger's secondAnimName defaults to the same text as its own literal, so a rename here must
// be made there too.
inline constexpr std::string_view jumbSpi = "jumbSpi";
inline constexpr std::string_view a3 = "a3";
inline constexpr std::string_view t3angechh = "t3angechh";
inline constexpr std::string_view sotiMachinn = "sotiMachinn";
inline constexpr std::string_view KatiSansorr = "KatiSansorr";
inline constexpr std::string_view GhagarrrKan = "GhagarrrKan";
inline constexpr std::string_view AyiThizizwitheee = "AyiThizizwitheee";
inline constexpr std::string_view BLISII = "BLISII";
inline constexpr std::string_view MORT = "MORT";
inline constexpr std::string_view MortL9ODAM = "MortL9ODAM";
inline constexpr std::string_view agheliAmathe = "agheliAmathe";
inline constexpr std::string_view bommmmb = "bommmmb";

// Every state name the player animator must have.
inline constexpr std::string_view all[] = {
    BlendTree, Edelsoti, sotiRun, sotiDarwat, sotiIri, attack1, attack2, attack3, attack4, owatheJOZZ,
    dhagar, dhagar0, runn, debo, AyiSor, AyiSor2, AyiSor3, AyiSor4, ayiAsalom, SobAsalom,
    a3yoya9HAJA, AyiTIYOTH, wallAyi, wallSobb, soticotidd, SOTIlAKS, A3you9Wall, A3YOYA9sOTI, wallT3angeshe, sotiUp,
    sotidawn, sotiWalllDarwat, sotSotiiCotit, sotiCotitDawnn, jumbSpi, a3, t3angechh, sotiMachinn, KatiSansorr,
    GhagarrrKan, AyiThizizwitheee, BLISII, MORT, MortL9ODAM, agheliAmathe, bommmmb};
}  // namespace state

// ---------------------------------------------------------------- player animator parameters
namespace param {
// Parameter names differ by case as well as by letter, so "X" and "x" would be two parameters.
inline constexpr std::string_view X = "X";          // float: input along the facing, -1..1
inline constexpr std::string_view Z = "Z";          // float: vertical input, negated while facing left
inline constexpr std::string_view up = "up";        // float: minus the raw vertical axis, damped 0.21 s
inline constexpr std::string_view ziz = "ziz";      // bool: the push probe sees an object while held
// Easily confused with the tag "Ache" and the message "Achee"; the three spellings are separate
// strings.
inline constexpr std::string_view Achhe = "Achhe";  // bool: the reach probe sees an "Ache" object
}  // namespace param

// ---------------------------------------------------------------- derived state sets
template <std::size_t N>
constexpr bool in_set(const std::array<std::string_view, N>& set, std::string_view name) {
    // A linear scan that compares whole strings, so a prefix does not match: "AyiSor" is not found
    // through "AyiSor2". N is deduced from the array, which lets one function serve sets of
    // different lengths.
    for (std::string_view s : set)
        if (s == name) return true;
    // An unknown name belongs to no set. For such a state CharicterControler uses the standing
    // size and leaves the capsule on, and Graviti makes no move.
    return false;
}

// These four are also listed in small_capsule_states and gravity_states, so a dead player gets the
// small capsule and still falls. A new death state needs adding to those sets as well to behave
// the same.
inline constexpr std::array<std::string_view, 4> death_states = {state::agheliAmathe, state::bommmmb, state::MORT,
                                                                 state::MortL9ODAM};
// The array length must follow the list: too many names fail to compile, while too few leave empty
// entries at the end. AyiTIYOTH, wallAyi and wallSobb are small without being gravity states.
inline constexpr std::array<std::string_view, 8> small_capsule_states = {
    state::sotiDarwat, state::agheliAmathe, state::bommmmb, state::MORT,
    state::MortL9ODAM, state::AyiTIYOTH,    state::wallAyi, state::wallSobb};
// Shares no name with gravity_states, so Graviti's per-frame update makes no move in these states.
inline constexpr std::array<std::string_view, 5> capsule_off_states = {state::AyiSor, state::ayiAsalom, state::SobAsalom,
                                                                       state::a3yoya9HAJA, state::AyiSor4};
// Blend Tree is listed although Graviti also tests for it by name, which is what gives it two move
// steps per frame. Adding sotiRun would pull there even without GravitiActiv, and adding attack4
// would end its zero pull, because the step for this set comes last and uses -9.81.
inline constexpr std::array<std::string_view, 15> gravity_states = {
    state::sotiIri,  state::attack1, state::dhagar,     state::agheliAmathe, state::bommmmb,
    state::MORT,     state::AyiSor2, state::sotiDarwat, state::attack2,      state::attack3,
    state::runn,     state::owatheJOZZ, state::MortL9ODAM, state::KatiSansorr, state::BlendTree};

constexpr bool is_death_state(std::string_view s) { return in_set(death_states, s); }
// False means the standing size, not an unchanged one: CharicterControler sets the dimensions in
// both cases.
constexpr bool is_small_capsule_state(std::string_view s) { return in_set(small_capsule_states, s); }
// True means off, so the caller negates it before passing it to set_enabled().
constexpr bool is_capsule_off_state(std::string_view s) { return in_set(capsule_off_states, s); }
// False does not rule out a pull, since Graviti's flags add sotiRun and attack4 outside this set.
constexpr bool is_gravity_state(std::string_view s) { return in_set(gravity_states, s); }

// ---------------------------------------------------------------- upward messages
namespace message {
// Message texts keep their irregular capitals, as in "SoTiBox" and "sotiLinc"; sender and receiver
// must agree on them exactly.
inline constexpr std::string_view Afus = "Afus";
inline constexpr std::string_view Ouiziz = "Ouiziz";
inline constexpr std::string_view SoTiBox = "SoTiBox";
inline constexpr std::string_view sotiLinc = "sotiLinc";
inline constexpr std::string_view LINCE = "LINCE";
inline constexpr std::string_view Achee = "Achee";
inline constexpr std::string_view NnDhagar = "NnDhagar";
}  // namespace message

}  // namespace afus::contract
