#pragma once

// The easing curves of tweens (Robert Penner's equations).
enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Ease { In, Out, InOut, OutIn };

// The eased progress for t in [0, 1] (clamped): 0 at t = 0 and 1 at t = 1 for every curve; back and elastic
// overshoot in between. Back uses the overshoot s = 1.70158; elastic a period of 0.3 (0.45 for in-out).
double ease(Trans trans, Ease ease, double t);
