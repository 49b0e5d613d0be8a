/*
 * Turns the health number and the player animator's state into the bar, the dead flag and the
 * death display. Each late update caps and draws the health, then looks for a death state, and
 * last starts one if the health is gone. Hazards meet it through the shared `Vida` and `matt`;
 * GameOver stands apart from that loop and changes neither.
 */
#include "hazards/death/game_overr.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(GameOverr)

void GameOverr::describe(Describe<GameOverr>& d) {
    AFUS_FIELD(d, BloodPlayer);
    AFUS_FIELD(d, Vida);
    AFUS_FIELD(d, GameOvers);
    AFUS_FIELD(d, music);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, controll);
    AFUS_FIELD(d, objtrue);
    AFUS_FIELD(d, Hide);
    AFUS_FIELD(d, AdsInstichan);
    AFUS_FIELD(d, matt);
    d.method("GameOver", &GameOverr::GameOver).method("bommmb", &GameOverr::bommmb);
}

GameOverr* GameOverr::of_player(Object& collider_object) { return collider_object.get_component_in_parent<GameOverr>(); }

void GameOverr::start() { show_health(); }

void GameOverr::late_update() {
    // Capped before the bar is drawn: 80 raised by 50 arrives as 130, becomes 100 and fills the
    // bar to 1.
    if (Vida > kFullHealth) Vida = kFullHealth;
    show_health();

    Animator* anim = player.get();
    if (anim) {
        // The order the states are tested in decides nothing but is kept.
        const std::string& current = anim->current_state_name();
        if (current == state::agheliAmathe || current == state::bommmmb || current == state::MORT ||
            current == state::MortL9ODAM) {
            // Set before the health test below, so a body already dying in another state is not
            // switched to "MORT".
            matt = true;
            apply_death_display();
        }
    }
    // Health gone but no death state yet: the death is "MORT". `matt`
    // follows once the animator reports it, a frame later.
    if (Vida < 1 && !matt) {
        // Anything below 1 counts, so a remainder of 0.5 is a death too; without an animator the
        // display still appears.
        if (anim) anim->play(state::MORT);
        apply_death_display();
    }
}

void GameOverr::GameOver() {
    if (Object* o = GameOvers.get()) o->set_active(true);
    if (Object* o = music.get()) o->set_active(false);
    Component* ads = AdsInstichan.get();
    if (ads && !ads->call_method("ShowInterstitialAd"))
        log_warning("GameOverr::GameOver: AdsInstichan (" + ads->type().name + ") has no ShowInterstitialAd");
}

void GameOverr::show_health() const {
    if (Image* bar = BloodPlayer.get()) bar->set_fill_amount(Vida / kFullHealth);
}

void GameOverr::apply_death_display() const {
    for (const ObjectRef& r : objtrue)
        if (Object* o = r.get()) o->set_active(true);
    // Runs after `objtrue`, so an object in both lists ends hidden.
    for (const ObjectRef& r : Hide)
        if (Object* o = r.get()) o->set_active(false);
    if (Image* image = controll.get())
        if (Image* own = image->object().get_component<Image>()) own->set_enabled(false);
}

}  // namespace afus
