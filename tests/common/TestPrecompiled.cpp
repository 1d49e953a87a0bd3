// The precompiled header of the test programs is built along with this
// otherwise empty source.
