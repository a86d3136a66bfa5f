// Hands its argument back unchanged, negative values and zero included.
int   Unformatted( int X ){return X;}
