// Outside services: each is an interface with a local stand-in (see the headers beside this file).
namespace services {}
