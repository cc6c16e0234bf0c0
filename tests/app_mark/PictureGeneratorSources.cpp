// The picture generator is not part of the program (its output is committed); its drawing code
// is built into this test program so that the test can compare the committed pictures with it.
#include "app/resources/generator/Artwork.cpp"
#include "app/resources/generator/Bmp4.cpp"
#include "app/resources/generator/Shapes.cpp"
#include "app/resources/generator/ToolArtwork.cpp"
