#pragma once

// The result cards of sheets at start-up: registers the kinds they make
// (the variable card, kind 8; the tree node, 16; the compound card, 64; the characteristics
// card, 128) with the object factory and installs the
// ends of relations that the cards compute (Service<RelationEnds>).
void RegisterResultCardKinds();

class Object;

// Lays a card out on an in-memory drawing context of the reference device,
// for writers that have no window (the pages written off line).
void LayoutCardOffScreen(Object& card);
