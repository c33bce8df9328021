#pragma once

// The windows were laid out for an 8.25-point sans-serif font with Arial's
// metrics; Liberation Sans has those metrics, so captions fit their controls.
void UseProgramFont();
