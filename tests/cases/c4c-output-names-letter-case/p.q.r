oldp
