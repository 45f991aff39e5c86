#include "battle/enemy_layer.h"

#include "enemies/enemy.h"

EnemyLayer::EnemyLayer() : Visual("EnemyLayer") {
    update_children = false;
    // Last animations run on real time.
    pause_mode = PauseMode::Always;
}

void EnemyLayer::add_dying(Enemy& enemy) {
    for (const Handle<Enemy>& h : _dying) {
        if (h.id() == enemy.id()) {
            return;
        }
    }
    _dying.emplace_back(&enemy);
}

void EnemyLayer::update(double delta) {
    // One look-up of each handle a frame; indexed, since an update may sign up another enemy (appended, and advanced
    // in this same pass).
    size_t kept = 0;
    for (size_t i = 0; i < _dying.size(); ++i) {
        Enemy* e = _dying[i].get();
        if (!e || e->is_queued_for_free() || e->parent() != this) {
            continue;
        }
        e->update(delta);
        if (!e->is_queued_for_free()) {
            _dying[kept++] = _dying[i];
        }
    }
    _dying.resize(kept);
}
