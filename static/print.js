"use strict";
// The printer test page asks for the print dialog once it is on screen.
setTimeout(() => window.print(), 300);
