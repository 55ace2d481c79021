#pragma once

#include "core/io/File.h"

class Setup;
class Study;

// The kinds of media files the choosers ask for, each with its own title and
// filter.
enum class MediaFileKind
{
    Any,       // "Ouvrir un composant multimédia"
    Animation, // "Ouvrir une animation"
    Moving,    // "Ouvrir une vidéo, un son, une animation"
    Sound,     // "Ouvrir un son"
    Video,     // "Ouvrir une vidéo"
    Picture,   // "Ouvrir une illustration"
};

// What the study stores for a chosen file: its short form when it lies in
// one of the study's folders; else, when the user agrees, the name of a copy
// made in the "multimedia" folder beside the study (a different file already
// there keeps its place: the copy gets a numbered name); else the full path.
// A copy that fails is reported and the original's stored form is kept.
File StoreChosenMediaFile(const Study& study, const File& chosen);

// Asks for a file of the kind with its title and filter; empty when none is chosen.
File AskMediaFile(MediaFileKind kind);
// The same, given in its stored form.
File ChooseMediaFile(const Study& study, MediaFileKind kind);

// A picture of the settings' picture folders ("Sélectionner une forme
// graphique") in its stored form; empty when none is chosen.
File ChooseShapePicture(Setup& setup, const Study& study);
