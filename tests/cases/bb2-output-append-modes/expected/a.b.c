/* One line of three words separated by spaces, ending in N. */
new abc N
