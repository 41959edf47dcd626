#pragma once
// The run's sound: effect clips by slot, the music clip, one looping music source and a fixed
// set of effect sources on the global manager's object. The manager's sound methods are defined
// in SingletonSound.cpp; this is the start-up step they rely on.

class Singleton;

// Builds the clip tables, loads the clips and creates the sources; the music starts playing.
void SoundSetup(Singleton& s);
