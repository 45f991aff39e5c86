#include "battle/enemy_layer.h"

#include "enemies/enemy.h"

EnemyLayer::EnemyLayer() : Visual("EnemyLayer") {
    update_children = false;
    // Last animations run on real time.
    pause_mode = PauseMode::Always;
}

void EnemyLayer::add_dying(Enemy& enemy, double duration) {
    for (const Dying& d : _dying) {
        if (d.enemy.id() == enemy.id()) {
            return;
        }
    }
    _dying.push_back({&enemy, enemy.headless ? _clock + duration : -1.0});
}

void EnemyLayer::update(double delta) {
    _clock += delta;
    // Indexed, since an update may sign up another enemy (appended, and advanced in this same pass). A headless
    // enemy's handle is looked up only once its time has come.
    size_t kept = 0;
    for (size_t i = 0; i < _dying.size(); ++i) {
        Dying& d = _dying[i];
        bool waiting = d.until >= 0.0 && _clock < d.until;
        if (!waiting) {
            Enemy* e = d.enemy.get();
            if (!e || e->is_queued_for_free() || e->parent() != this) {
                continue;
            }
            if (d.until >= 0.0) {
                e->end_last();
            } else {
                e->update(delta);
            }
            if (e->is_queued_for_free()) {
                continue;
            }
        }
        _dying[kept++] = _dying[i];
    }
    _dying.resize(kept);
}
