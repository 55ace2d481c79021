#pragma once

// The result cards of sheets at start-up: registers the kinds they make
// (the variable card, kind 8) with the object factory and installs the
// ends of relations that the cards compute (Service<RelationEnds>).
void RegisterResultCardKinds();
