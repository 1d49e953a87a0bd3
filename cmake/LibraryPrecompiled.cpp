// The precompiled header the libraries with widgets share is built along
// with this otherwise empty source.
